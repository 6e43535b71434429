// outgraph: one band of the Toshiba P-1351 stream.
//
//   graphics    ESC ";" dddd  then 4 x dddd graphics bytes (dddd: columns, decimal)
//   blank skip  ESC "H" m1 m2 m3   m = 256 (m1 - 0x40) + 16 (m2 - 0x40) + (m3 - 0x40) columns
//   line end    LF
//
// A band runs to its last column with ink (at least one column). Without -r
// it is one graphics command; with -r runs of blank columns (3 or more, in
// multiples of 3) become blank skips between graphics commands.
#include "backends/toshiba/outgraph.h"

#include <cstring>

#include "backends/toshiba/tosout.h"
#include "core/base/switchstate.h"

static void graphhead(uint8_t* head, size_t ncols) {
    head[0] = 0x1B;
    head[1] = ';';
    for (int i = 5; i >= 2; i--, ncols /= 10) head[i] = uint8_t('0' + ncols % 10);
}

static void sendgraph(const uint8_t* cols, size_t ncols) {
    uint8_t head[6];
    graphhead(head, ncols);
    tosput(head, sizeof head);
    tosput(cols, 4 * ncols);
}

static void sendskip(size_t m) {
    const uint8_t skip[5] = {0x1B, 'H', uint8_t(0x40 + m / 256), uint8_t(0x40 + (m / 16) % 16),
                             uint8_t(0x40 + m % 16)};
    tosput(skip, sizeof skip);
}

static bool blankcol(const uint8_t* cols, size_t c) {
    uint32_t v;
    std::memcpy(&v, cols + 4 * c, 4);
    return v == 0x40404040u;
}

// s: first column not yet sent. Of each run of blank columns the largest
// multiple of 3 is skipped; what is left of it goes with the graphics after.
static void rlepass(const uint8_t* cols, size_t ncols) {
    size_t s = 0, c = 0;
    while (c < ncols) {
        if (!blankcol(cols, c)) {
            c++;
            continue;
        }
        size_t e = c;
        while (e < ncols && blankcol(cols, e)) e++;
        size_t k = (e - c) / 3 * 3;
        if (k > 0) {
            if (c > s) sendgraph(cols + 4 * s, c - s);
            sendskip(k);
            s = c + k;
        }
        c = e;
    }
    if (ncols > s) sendgraph(cols + 4 * s, ncols - s);
}

// Without -r the band is built where it goes out, behind its command head.
void outgraph(int16_t top) {
    if (sw.rleout) {
        uint8_t cols[4 * TSHCOLS];
        size_t ncols = buildband(top, cols);
        if (ncols > 3)
            rlepass(cols, ncols);
        else
            sendgraph(cols, ncols);
    } else {
        uint8_t* out = tosroom(6 + 4 * TSHCOLS + 1);
        size_t ncols = buildband(top, out + 6);
        graphhead(out, ncols);
        out[6 + 4 * ncols] = '\n';
        tosadd(6 + 4 * ncols + 1);
        return;
    }
    tosput("\n", 1);
}
