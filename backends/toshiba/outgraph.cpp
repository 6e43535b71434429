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

static bool blankcol(const uint8_t* cols, size_t c) {
    uint32_t v;
    std::memcpy(&v, cols + 4 * c, 4);
    return v == 0x40404040u;
}

// The first blank column from c on (ncols if none), two columns a test.
static size_t nextblank(const uint8_t* cols, size_t c, size_t ncols) {
    for (; c + 1 < ncols; c += 2) {
        uint64_t two;
        std::memcpy(&two, cols + 4 * c, 8);
        if (uint32_t(two) == 0x40404040u) return c;
        if (uint32_t(two >> 32) == 0x40404040u) return c + 1;
    }
    return c < ncols && !blankcol(cols, c) ? ncols : c;
}

// The band's columns are at out + 6, and the commands are written over them
// from out on. s: first column not yet sent; o: bytes written. Of each run
// of blank columns the largest multiple of 3 is skipped; what is left of it
// goes with the graphics after. A piece of graphics only ever moves left:
// a skip and the head after it take 11 bytes, the 3 or more blank columns
// they stand for at least 12, so nothing is written over a column still to
// be read. Returns the bytes written.
static size_t rlepass(uint8_t* out, size_t ncols) {
    const uint8_t* cols = out + 6;
    size_t s = 0, o = 0;
    auto graph = [&](size_t to) {
        graphhead(out + o, to - s);
        std::memmove(out + o + 6, cols + 4 * s, 4 * (to - s));
        o += 6 + 4 * (to - s);
    };
    for (size_t c = nextblank(cols, 0, ncols); c < ncols;) {
        size_t e = c;
        while (e < ncols && blankcol(cols, e)) e++;
        size_t k = (e - c) / 3 * 3;
        if (k > 0) {
            if (c > s) graph(c);
            const uint8_t skip[5] = {0x1B, 'H', uint8_t(0x40 + k / 256),
                                     uint8_t(0x40 + (k / 16) % 16), uint8_t(0x40 + k % 16)};
            std::memcpy(out + o, skip, sizeof skip);
            o += sizeof skip;
            s = c + k;
        }
        c = nextblank(cols, e, ncols);
    }
    if (ncols > s) graph(ncols);
    return o;
}

// The band is built where it goes out, behind its command head.
void outgraph(int16_t top) {
    uint8_t* out = tosroom(6 + 4 * TSHCOLS + 1);
    size_t ncols = buildband(top, out + 6);
    size_t n;
    if (sw.rleout && ncols > 3) {
        n = rlepass(out, ncols);
    } else {
        graphhead(out, ncols);
        n = 6 + 4 * ncols;
    }
    out[n] = '\n';
    tosadd(n + 1);
}
