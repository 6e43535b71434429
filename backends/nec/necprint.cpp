// Printing one page on the NEC P-2200.
//
// Page:  ESC @ (1B 40), ESC x 1 (1B 78 01), ESC 3 24 (1B 33 18), the bands
//        from the top down, FF (0C). The reset comes first: it returns the
//        printer to the quality set on its panel, and in draft quality the
//        head moves of ESC \ count 1/120 inch instead of 1/180, so letter
//        quality is chosen after it, whatever the panel says.
// Blank rows above a band: ESC J n (1B 4A n), n <= 255 rows of 1/180 inch.
// Band:  CR (0D), ESC \ nL nH (1B 5C: head right by n/180 inch),
//        ESC * m nL nH (1B 2A, m = 28 at 360 dpi or 27 at 180 dpi), then
//        3 bytes per dot column, top pin = bit 0x80 of the first, LF (0A).
// With DOTS=all a band goes as two such passes, its even dot columns and
// then its odd (each from its own CR and ESC \), before the LF.
// A band starts at an inked row and covers it and the 23 rows below;
// bitmap rows count upward, so band row q is bitmap row y - q.
#include "backends/nec/necprint.h"

#include <algorithm>
#include <cstring>

#include "backends/nec/necdevice.h"
#include "backends/nec/necstate.h"
#include "backends/nec/pincolumns.h"
#include "backends/nec/printbehind.h"
#include "backends/nec/printerport.h"
#include "core/base/dotpasses.h"
#include "core/base/inflight.h"
#include "core/base/switchstate.h"

namespace nec {

namespace {

// The page that the stream is made from: the page being drawn, or the page
// printed behind the drawing of the next. Without a page every row is blank.
pageview src;

const uint32_t* srcrow(int16_t y) { return pagerow(src, y); }

bool srcuntouched(int16_t y) { return src.drawn == nullptr || !src.drawn[y]; }

// Where each row holds ink, found once per page: the blank-row skips, the
// band extents and the search for the lowest inked row all read it.
struct rowextents {
    int8_t first[NROWS];   // first inked word of the row
    int8_t last[NROWS];    // last inked word, or -1 when the row is blank
};

// Whether the n words (2 or 4) from p are all blank.
bool blankwords(const uint32_t* p, int n) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, p, 8);
    if (n == 4) std::memcpy(&b, p + 2, 8);
    return (a | b) == 0;
}

// Word last holds ink, so the runs of words looked at together end at it at
// the latest and never reach the spill word.
int firstword(const uint32_t* p, int last) {
    int i = 0;
    while (i + 3 <= last && blankwords(p + i, 4)) i += 4;
    while (i + 1 <= last && blankwords(p + i, 2)) i += 2;
    while (i < last && p[i] == 0) ++i;
    return i;
}

// Index of the last non-zero word of the row at p, or -1.
int lastin(const uint32_t* p) {
    int i = ROWW - 1;
    // Four words at a time over the blank right end, then two, then one.
    while (i >= 3 && blankwords(p + i - 3, 4)) i -= 4;
    while (i >= 1 && blankwords(p + i - 1, 2)) i -= 2;
    while (i >= 0 && p[i] == 0) --i;
    return i;
}

void findextents(rowextents& ex) {
    for (int y = 0; y < NROWS; ++y) {
        ex.last[y] = -1;
        if (srcuntouched(int16_t(y))) continue;
        const uint32_t* p = srcrow(int16_t(y));
        int last = lastin(p);
        if (last < 0) continue;
        ex.last[y] = int8_t(last);
        ex.first[y] = int8_t(firstword(p, last));
    }
}

bool rowblank(const rowextents& ex, int y) { return y < 0 || ex.last[y] < 0; }

// One band being built. Its rows are read in place.
struct band {
    int16_t top;   // bitmap row of band row 0
    bool inked[BANDROWS];
    const uint32_t* rows[BANDROWS];        // each row's words, or a blank row below row 0
    const uint32_t* dots[BANDROWS];        // each row's dot words (see dotrows)
    uint32_t halves[BANDROWS][ROWW / 2];   // 180 dpi: two words' dots in one
    int first, last;                       // inked words: first to last - 1
};

// Room the transpose may write past a band's bytes: the 4-byte store of the
// last column, and at 180 dpi a last dot word only half in the band.
constexpr size_t BANDSLACK = 3 * 32;

// Skips the blank rows from y down with paper advances; returns the next
// inked row. Row lowest holds ink, so the walk stops there at the latest.
int16_t skipblank(const rowextents& ex, int16_t y) {
    int j = 0;
    while (rowblank(ex, y)) {
        ++j;
        --y;
        if (j == 255) {
            const unsigned char adv[] = {0x1B, 0x4A, 0xFF};
            prtbytes(adv, sizeof adv);
            j = 0;
        }
    }
    if (j > 0) {
        const unsigned char adv[] = {0x1B, 0x4A, static_cast<unsigned char>(j)};
        prtbytes(adv, sizeof adv);
    }
    return y;
}

// Which rows hold ink, the words the band must cover, and its rows.
void bandextent(band& bd, const rowextents& ex, int16_t y) {
    static const uint32_t blank[ROWW] = {};
    bd.top = y;
    int last = -1, first = ROWW;
    for (int q = 0; q < BANDROWS; ++q) {
        int r = y - q;
        bd.inked[q] = !rowblank(ex, r);
        bd.rows[q] = r >= 0 ? srcrow(int16_t(r)) : blank;
        if (!bd.inked[q]) continue;
        last = std::max(last, int(ex.last[r]));
        first = std::min(first, int(ex.first[r]));
    }
    bd.first = first;
    bd.last = last + 1;
}

// At 180 dpi two neighbouring pixels make one dot: bit pair j of two row
// words (the left one in the high half) becomes bit j of one dot word, the
// pairs gathered by halving the gaps between them.
uint32_t pairdots(uint32_t left, uint32_t right) {
    uint64_t t = uint64_t(left) << 32 | right;
    t = (t | t >> 1) & 0x5555555555555555ull;
    t = (t | t >> 1) & 0x3333333333333333ull;
    t = (t | t >> 2) & 0x0F0F0F0F0F0F0F0Full;
    t = (t | t >> 4) & 0x00FF00FF00FF00FFull;
    t = (t | t >> 8) & 0x0000FFFF0000FFFFull;
    return uint32_t(t | t >> 16);
}

// Where dot word k of each band row is read: 32 dot columns, the leftmost in
// the highest bit. At 360 dpi they are the row's words from the band's
// first; at 180 dpi, where one row word makes 16 dots, two words make one
// dot word, past the band's last word the row is blank. A row without ink
// reads as zeros.
void dotrows(band& bd, bool hires) {
    static const uint32_t zeros[ROWW] = {};
    for (int q = 0; q < BANDROWS; ++q) {
        const uint32_t* row = bd.rows[q];
        if (!bd.inked[q]) {
            bd.dots[q] = zeros;
        } else if (hires) {
            bd.dots[q] = row + bd.first;
        } else {
            const uint32_t* w = row + bd.first;
            int n = bd.last - bd.first, k = 0;
            for (; 2 * k + 1 < n; ++k) bd.halves[q][k] = pairdots(w[2 * k], w[2 * k + 1]);
            if (n % 2 != 0) bd.halves[q][k] = pairdots(w[2 * k], 0);
            bd.dots[q] = bd.halves[q];
        }
    }
}

// The dot words of a band's graphics: nk words of 32 dot columns per row.
int dotwords(const band& bd, bool hires) {
    int words = bd.last - bd.first;
    return hires ? words : (words + 1) / 2;
}

// The graphics bytes of the dot words at rows, 32 dot columns at a time,
// written at out; at 360 dpi without adjacent dots on a pin.
void transpose(const uint32_t* const rows[BANDROWS], int nk, bool hires, unsigned char* out) {
    uint32_t fired = 0;
    pinwords(rows, 0, nk, hires, fired, out);
}

// One pass over a band: head to its first inked word, then its graphics,
// turned into print-head bytes in the port's own buffer.
void sendpass(const band& bd, const uint32_t* const rows[BANDROWS], bool hires) {
    int cols = (bd.last - bd.first) * (hires ? 32 : 16);
    int skip = bd.first * 16;   // one word is 32/360 = 16/180 inch
    const unsigned char head[] = {0x0D, 0x1B, 0x5C, static_cast<unsigned char>(skip & 0xFF),
                                  static_cast<unsigned char>(skip >> 8)};
    prtbytes(head, sizeof head);
    if (cols <= 0) return;
    const unsigned char gfx[] = {0x1B, 0x2A, static_cast<unsigned char>(hires ? 0x28 : 0x27),
                                 static_cast<unsigned char>(cols & 0xFF),
                                 static_cast<unsigned char>(cols >> 8)};
    prtbytes(gfx, sizeof gfx);
    size_t n = size_t(3) * size_t(cols);
    transpose(rows, dotwords(bd, hires), hires, prtroom(n + BANDSLACK));
    prtadvance(n);
}

// One band, in one pass; with DOTS=all in two, its even dot columns and
// then its odd, on the same paper line, so that no pass fires a pin in
// neighbouring columns and the suppression leaves every dot in place. A
// pass without a dot is not sent.
void outband(band& bd, bool hires) {
    dotrows(bd, hires);
    if (!sw.alldots) return sendpass(bd, bd.dots, hires);
    int nk = dotwords(bd, hires);
    uint32_t buf[BANDROWS * ROWW];
    const uint32_t* half[BANDROWS];
    for (uint32_t mask : PASSMASK)
        if (passrows(bd.dots, BANDROWS, nk, mask, buf, half)) sendpass(bd, half, hires);
}

int16_t lowestinked(const rowextents& ex) {
    for (int y = 0; y < NROWS; ++y)
        if (!rowblank(ex, y)) return int16_t(y);
    return -1;
}

}   // namespace

void printpage(const pageview& v) {
    src = v;
    // Reset, then letter quality, then LF = 24/180 inch.
    const unsigned char init[] = {0x1B, 0x40, 0x1B, 0x78, 0x01, 0x1B, 0x33, 0x18};
    prtbytes(init, sizeof init);
    rowextents ex;
    band bd;
    findextents(ex);
    int16_t low = lowestinked(ex);
    int16_t y = NROWS - 1;
    while (low >= 0 && y >= low) {
        y = skipblank(ex, y);
        bandextent(bd, ex, y);
        outband(bd, sw.hires);
        prtbyte(0x0A);
        y = int16_t(y - BANDROWS);
    }
    prtbyte(0x0C);
    src = pageview{};
}

// The page before is printed first, or the run ends there; this page is
// printed behind the drawing of the next where it can be.
void prtbmap() {
    if (pb.rows == nullptr) return;
    if (waitpage()) portrefused();
    if (printbehind()) return;
    printpage(pagenow());
    prtpageend();
}

}   // namespace nec
