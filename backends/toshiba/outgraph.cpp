// outgraph: one band of the Toshiba P-1351 stream.
//
//   graphics    ESC ";" dddd  then 4 x dddd graphics bytes (dddd: columns, decimal)
//   blank skip  ESC "H" m1 m2 m3   m = 256 (m1 - 0x40) + 16 (m2 - 0x40) + (m3 - 0x40) columns
//   line end    LF
//
// A band runs to its last column with ink (at least one column). Without -r
// it is one graphics command; with -r runs of blank columns (3 or more, in
// multiples of 3) become blank skips between graphics commands. With
// DOTS=all the band is two such passes, its even columns and then its odd,
// a CR between them.
#include "backends/toshiba/outgraph.h"

#include <cstring>

#include "backends/toshiba/tosband.h"
#include "backends/toshiba/tosout.h"
#include "backends/toshiba/tospage.h"
#include "core/base/dotpasses.h"
#include "core/base/switchstate.h"

namespace toshiba {

// Every column count a band can have as its four decimal digits.
struct decimals {
    char digits[TSHCOLS + 1][4];
};

constexpr decimals makedecimals() {
    decimals t{};
    for (int n = 0; n <= TSHCOLS; n++)
        for (int i = 3, v = n; i >= 0; i--, v /= 10) t.digits[n][i] = char('0' + v % 10);
    return t;
}

constexpr decimals dec = makedecimals();

static void graphhead(uint8_t* head, size_t ncols) {
    head[0] = 0x1B;
    head[1] = ';';
    std::memcpy(head + 2, dec.digits[ncols], 4);
}

// The first column from c on (ncols if none) that is not blank.
static size_t nextink(const uint32_t* blank, size_t c, size_t ncols) {
    size_t w = c / 32;
    uint32_t bits = ~blank[w] & (~0u << (c % 32));
    while (bits == 0) {
        if (32 * ++w >= ncols) return ncols;
        bits = ~blank[w];
    }
    size_t at = 32 * w + size_t(__builtin_ctz(bits));
    return at < ncols ? at : ncols;
}

// Word w of blank with the columns from ncols on left out.
static uint64_t blankword(const uint32_t* blank, size_t w, size_t ncols) {
    if (32 * w >= ncols) return 0;
    size_t n = ncols - 32 * w;
    return n >= 32 ? blank[w] : blank[w] & ((1u << n) - 1);
}

// The first column from c on (ncols if none) that starts 3 blank columns
// in a row. From a column with ink (or from 0) that is where a run of 3 or
// more blank columns begins: shorter runs are passed over a word at a time.
static size_t nexttriple(const uint32_t* blank, size_t c, size_t ncols) {
    for (size_t w = c / 32; 32 * w < ncols; w++) {
        uint64_t x = blankword(blank, w, ncols) | blankword(blank, w + 1, ncols) << 32;
        uint32_t bits = uint32_t(x & (x >> 1) & (x >> 2));
        if (w == c / 32) bits &= ~0u << (c % 32);
        if (bits != 0) return 32 * w + size_t(__builtin_ctz(bits));
    }
    return ncols;
}

// The band's columns are at out + 6, and the commands are written over them
// from out on. s: first column not yet sent; o: bytes written. Of each run
// of blank columns the largest multiple of 3 is skipped; what is left of it
// goes with the graphics after. A piece of graphics only ever moves left:
// a skip and the head after it take 11 bytes, the 3 or more blank columns
// they stand for at least 12, so nothing is written over a column still to
// be read. Returns the bytes written.
static size_t rlepass(uint8_t* out, size_t ncols, const uint32_t* blank) {
    const uint8_t* cols = out + 6;
    size_t s = 0, o = 0;
    auto graph = [&](size_t to) {
        graphhead(out + o, to - s);
        std::memmove(out + o + 6, cols + 4 * s, 4 * (to - s));
        o += 6 + 4 * (to - s);
    };
    for (size_t c = nexttriple(blank, 0, ncols); c < ncols;) {
        size_t e = nextink(blank, c, ncols), k = (e - c) / 3 * 3;
        if (c > s) graph(c);
        const uint8_t skip[5] = {0x1B, 'H', uint8_t(0x40 + k / 256), uint8_t(0x40 + (k / 16) % 16),
                                 uint8_t(0x40 + k % 16)};
        std::memcpy(out + o, skip, sizeof skip);
        o += sizeof skip;
        s = c + k;
        c = nexttriple(blank, e, ncols);
    }
    if (ncols > s) graph(ncols);
    return o;
}

// The commands of one pass whose ncols columns are at out + 6, written
// from out on; returns their bytes.
static size_t graphpass(uint8_t* out, size_t ncols, const uint32_t* blank) {
    if (sw.rleout && ncols > 3) return rlepass(out, ncols, blank);
    graphhead(out, ncols);
    return 6 + 4 * ncols;
}

// DOTS=all: the band's even columns, CR, then its odd columns, on the same
// line, so that no pass fires a pin in neighbouring columns and the filter
// leaves every dot in place; a pass without a dot is not sent, and a band
// without one is its LF alone.
static void outpasses(int16_t top) {
    const uint32_t* rows[24];
    const uint32_t* half[24];
    alignas(32) uint32_t buf[24 * TSHWORDS];
    bandrows(top, rows);
    bool sent = false;
    for (uint32_t mask : PASSMASK) {
        if (!passrows(rows, 24, TSHWORDS, mask, buf, half)) continue;
        uint8_t* out = tosroom(1 + 6 + 4 * TSHCOLS);
        size_t o = sent ? 1 : 0;
        out[0] = '\r';
        uint32_t blank[TSHWORDS];
        size_t ncols = bandcolumns(half, out + o + 6, sw.rleout ? blank : nullptr);
        tosadd(o + graphpass(out + o, ncols, blank));
        sent = true;
    }
    *tosroom(1) = '\n';
    tosadd(1);
}

// The band is built where it goes out, behind its command head.
void outgraph(int16_t top) {
    if (sw.alldots) return outpasses(top);
    uint8_t* out = tosroom(6 + 4 * TSHCOLS + 1);
    uint32_t blank[TSHWORDS];
    size_t ncols = buildband(top, out + 6, sw.rleout ? blank : nullptr);
    size_t n = graphpass(out, ncols, blank);
    out[n] = '\n';
    tosadd(n + 1);
}

}   // namespace toshiba
