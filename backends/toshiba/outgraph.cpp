// outgraph: one band of the Toshiba P-1351 stream.
//
//   graphics    ESC ";" dddd  then 4 x dddd graphics bytes (dddd: columns, decimal)
//   blank skip  ESC "H" m1 m2 m3   m = 256 (m1 - 0x40) + 16 (m2 - 0x40) + (m3 - 0x40) columns
//   line end    LF
//
// Without -r a band is one graphics command; with -r runs of blank columns
// (3 or more, in multiples of 3) become blank skips between graphics commands.
#include "backends/toshiba/outgraph.h"

#include <cstdio>
#include <cstring>

#include "backends/toshiba/tosout.h"
#include "core/base/switchstate.h"

static void sendgraph(const uint8_t* bytes, size_t n) {
    char head[16];
    int len = std::snprintf(head, sizeof head, "\033;%04d", int(n / 4));
    tosput(head, size_t(len));
    tosput(bytes, n);
}

static void sendskip(size_t m) {
    const uint8_t skip[5] = {0x1B, 'H', uint8_t(0x40 + m / 256), uint8_t(0x40 + (m / 16) % 16),
                             uint8_t(0x40 + m % 16)};
    tosput(skip, sizeof skip);
}

// The bytes up to the last one with ink, in whole columns (at least one).
static size_t trimband(uint8_t* bandbuf) {
    const uint64_t blank = 0x4040404040404040u;
    size_t n = 4 * TSHCOLS;
    uint64_t tail8;
    while (n > 8 && (std::memcpy(&tail8, bandbuf + n - 8, 8), tail8 == blank)) n -= 8;
    while (n > 1 && bandbuf[n - 1] == 0x40) n--;
    n = (n + 3) / 4 * 4;
    bandbuf[n] = 0;
    return n;
}

// The print head cannot fire a pin in two neighbouring columns: each column
// loses the dots that the column before it (already filtered) prints, so a
// run of dots in one pin row comes out dot, gap, dot, gap.
// A column's four bytes are filtered together, as one word.
static void adjfilter(uint8_t* bandbuf, size_t n) {
    uint32_t prev;
    std::memcpy(&prev, bandbuf, 4);
    for (size_t i = 4; i < n; i += 4) {
        uint32_t col;
        std::memcpy(&col, bandbuf + i, 4);
        prev = (col & ~prev) | 0x40404040u;
        std::memcpy(bandbuf + i, &prev, 4);
    }
}

// s: start of the columns not yet sent; p: the scan. A blank run counts
// only from a column boundary and only in whole groups of 3 columns; what
// is left of it stays with the pending graphics.
static void rlepass(const uint8_t* bandbuf) {
    size_t s = 0, p = 0;
    while (bandbuf[p] != 0) {
        if (bandbuf[p] == 0x40) {
            size_t e = p;
            while (bandbuf[e] == 0x40) e++;
            if (e - p > 11) {
                if ((p - s) % 4 != 0) p += 4 - (p - s) % 4;
                e = p + (e - p) / 12 * 12;
            }
            if (e - p > 11) {
                if (p > s) sendgraph(bandbuf + s, p - s);
                sendskip((e - p) / 4);
                s = p = e;
                continue;
            }
        }
        p++;
    }
    if (p > s) sendgraph(bandbuf + s, p - s);
}

void outgraph(uint8_t* bandbuf) {
    size_t n = trimband(bandbuf);
    adjfilter(bandbuf, n);
    if (sw.rleout && n > 12)
        rlepass(bandbuf);
    else
        sendgraph(bandbuf, n);
    tosput("\n", 1);
}
