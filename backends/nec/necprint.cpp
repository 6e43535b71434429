// Printing one page on the NEC P-2200.
//
// Page:  ESC x 1 (1B 78 01), ESC @ (1B 40), ESC 3 24 (1B 33 18), the bands
//        from the top down, FF (0C).
// Blank rows above a band: ESC J n (1B 4A n), n <= 255 rows of 1/180 inch.
// Band:  CR (0D), ESC \ nL nH (1B 5C: head right by n/180 inch),
//        ESC * m nL nH (1B 2A, m = 28 at 360 dpi or 27 at 180 dpi), then
//        3 bytes per dot column, top pin = bit 0x80 of the first, LF (0A).
// A band starts at an inked row and covers it and the 23 rows below;
// bitmap rows count upward, so band row q is bitmap row y - q.
#include "backends/nec/necprint.h"

#include <cstring>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/render/bitspread.h"

namespace {

// One band being built. Its rows are read in place: the extent scans have
// left the band's blocks (at most two) resident, and nothing loads another
// block until the band's bytes are formed.
struct band {
    int16_t top;   // bitmap row of band row 0
    bool inked[BANDROWS];
    const uint32_t* rows[BANDROWS];   // each row's words, or a blank row below row 0
    int first, last;                  // inked words: first to last - 1
    unsigned char bytes[BANDBYTES];
};

bool rowblank(int16_t y) { return lastword(y) < 0; }

// Skips the blank rows from y down with paper advances; returns the next
// inked row. Row lowest holds ink, so the walk stops there at the latest.
int16_t skipblank(int16_t y) {
    int j = 0;
    while (rowblank(y)) {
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

int firstword(int16_t y, int last) {
    const uint32_t* p = rd_prtrow(y, 0);
    int i = 0;
    while (i < last && p[i] == 0) ++i;
    return i;
}

// Which rows hold ink, and the words the band must cover.
void bandextent(band& bd, int16_t y) {
    bd.top = y;
    bd.inked[0] = true;
    int last = lastword(y);
    for (int q = 1; q < BANDROWS; ++q) {
        int w = lastword(int16_t(y - q));
        bd.inked[q] = w >= 0;
        if (w > last) last = w;
    }
    int first = last;
    for (int q = 0; q < BANDROWS; ++q) {
        if (!bd.inked[q]) continue;
        int f = firstword(int16_t(y - q), last);
        if (f < first) first = f;
    }
    bd.first = first;
    bd.last = last + 1;
}

void bandrows(band& bd) {
    static const uint32_t blank[ROWW] = {};
    for (int q = 0; q < BANDROWS; ++q) {
        int16_t y = int16_t(bd.top - q);
        bd.rows[q] = y >= 0 ? rd_prtrow(y, 0) : blank;
    }
}

bool anyinked(const band& bd, int from, int to) {
    for (int q = from; q < to; ++q)
        if (bd.inked[q]) return true;
    return false;
}

// At 180 dpi two neighbouring pixels make one dot: the four pairs of a byte
// become four bits, the leftmost pair the highest.
struct pairtable {
    uint8_t bits[256];
};
constexpr pairtable makepairs() {
    pairtable t{};
    for (int v = 0; v < 256; ++v)
        for (int m = 0; m < 4; ++m)
            if (v & (0xC0 >> (2 * m))) t.bits[v] |= uint8_t(0x08 >> m);
    return t;
}
constexpr pairtable pairs = makepairs();

// The dot columns of a row word, the leftmost in the highest bit: 32 at 360
// dpi; at 180 dpi 16, in the low half.
uint32_t dots(uint32_t w, bool hires) {
    if (hires) return w;
    return uint32_t(pairs.bits[w >> 24]) << 12 | uint32_t(pairs.bits[(w >> 16) & 0xff]) << 8 |
           uint32_t(pairs.bits[(w >> 8) & 0xff]) << 4 | pairs.bits[w & 0xff];
}

// Graphics byte g (pins 8g to 8g + 7) of every dot column of word i, the
// column's first byte at out, eight rows and eight columns at a time.
void pinbytes(const band& bd, int g, int i, unsigned char* out, bool hires) {
    uint32_t col[8], any = 0;
    for (int q = 0; q < 8; ++q) any |= col[q] = dots(bd.rows[8 * g + q][i], hires);
    if (any == 0) return;
    int ncb = hires ? 4 : 2;
    for (int cb = 0; cb < ncb; ++cb) {
        int shift = 8 * (ncb - 1 - cb);
        if (((any >> shift) & 0xff) == 0) continue;
        uint64_t acc = 0;
        for (int q = 0; q < 8; ++q) acc |= spread.lane[(col[q] >> shift) & 0xff] << (7 - q);
        unsigned char* c = out + 3 * 8 * cb + g;
        for (int j = 0; j < 8; ++j) c[3 * j] = laneof(acc, j);
    }
}

// The graphics bytes of words first to last - 1; returns the byte count.
// The middle and bottom bytes of a band whose rows 8 to 15, or 16 to 23,
// hold no ink stay zero.
size_t transpose(band& bd) {
    bool group[3] = {true, anyinked(bd, 8, 16), anyinked(bd, 16, 24)};
    size_t percol = sw.hires ? 32 : 16;
    size_t n = 3 * percol * size_t(bd.last - bd.first);
    std::memset(bd.bytes, 0, n);
    bool hires = sw.hires;
    for (int i = bd.first; i < bd.last; ++i)
        for (int g = 0; g < 3; ++g)
            if (group[g]) pinbytes(bd, g, i, bd.bytes + 3 * percol * size_t(i - bd.first), hires);
    return n;
}

// At 360 dpi the head cannot fire one pin on two adjacent columns: a run of
// dots on a pin becomes dot, gap, dot, gap, ... from its first dot. The
// previous column's three bytes, as filtered, are kept at hand.
void thindots(unsigned char* buf, int cols) {
    if (cols < 2) return;
    unsigned char p0 = buf[0], p1 = buf[1], p2 = buf[2];
    for (unsigned char* q = buf + 3; q < buf + 3 * cols; q += 3) {
        p0 = q[0] = static_cast<unsigned char>(q[0] & ~p0);
        p1 = q[1] = static_cast<unsigned char>(q[1] & ~p1);
        p2 = q[2] = static_cast<unsigned char>(q[2] & ~p2);
    }
}

int16_t lowestinked() {
    for (int y = 0; y < NROWS; ++y)
        if (!rowblank(int16_t(y))) return int16_t(y);
    return -1;
}

}   // namespace

int lastword(int16_t y) {
    if (y < 0 || y >= NROWS) return -1;
    const uint32_t* p = rd_prtrow(y, 0);
    int i = ROWW - 1;
    // Two words at a time over the blank right end (90 words: 45 pairs).
    uint64_t pair;
    while (i >= 1 && (std::memcpy(&pair, p + i - 1, 8), pair == 0)) i -= 2;
    while (i >= 0 && p[i] == 0) --i;
    return i;
}

void outband(unsigned char* buf, int last, int first) {
    int cols = (last - first) * (sw.hires ? 32 : 16);
    int skip = first * 16;   // one word is 32/360 = 16/180 inch
    const unsigned char head[] = {0x0D, 0x1B, 0x5C, static_cast<unsigned char>(skip & 0xFF),
                                  static_cast<unsigned char>(skip >> 8)};
    prtbytes(head, sizeof head);
    if (sw.hires) thindots(buf, cols);
    if (cols <= 0) return;
    const unsigned char gfx[] = {0x1B, 0x2A, static_cast<unsigned char>(sw.hires ? 0x28 : 0x27),
                                 static_cast<unsigned char>(cols & 0xFF),
                                 static_cast<unsigned char>(cols >> 8)};
    prtbytes(gfx, sizeof gfx);
    prtbytes(buf, size_t(3 * cols));   // NOLINT(bugprone-misplaced-widening-cast): cols <= 2880
}

void prtbmap() {
    if (!nb.bmapopen) return;
    const unsigned char lq[] = {0x1B, 0x78, 0x01};                 // letter quality
    const unsigned char init[] = {0x1B, 0x40, 0x1B, 0x33, 0x18};   // reset; LF = 24/180 inch
    prtbytes(lq, sizeof lq);
    flushbmap();
    prtbytes(init, sizeof init);
    band bd;
    int16_t low = lowestinked();
    int16_t y = NROWS - 1;
    while (low >= 0 && y >= low) {
        y = skipblank(y);
        bandextent(bd, y);
        bandrows(bd);
        transpose(bd);
        outband(bd.bytes, bd.last, bd.first);
        prtbyte(0x0A);
        y = int16_t(y - BANDROWS);
    }
    prtbyte(0x0C);
    prtflush();
}
