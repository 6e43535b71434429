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
#include "core/front/switches.h"
#include "core/render/backend.h"

namespace {

// One band being built: its rows copied out of the store, so that no block
// replacement can pull them away while the bytes are formed.
struct band {
    int16_t top;                      // bitmap row of band row 0
    bool inked[BANDROWS];
    uint32_t rows[BANDROWS][ROWW];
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

void copyrows(band& bd) {
    for (int q = 0; q < BANDROWS; ++q) {
        int16_t y = int16_t(bd.top - q);
        if (y >= 0)
            std::memcpy(bd.rows[q], rd_prtrow(y, 0), sizeof bd.rows[q]);
        else
            std::memset(bd.rows[q], 0, sizeof bd.rows[q]);
    }
}

bool anyinked(const band& bd, int from, int to) {
    for (int q = from; q < to; ++q)
        if (bd.inked[q]) return true;
    return false;
}

// One graphics byte: pins base to base + 7 of the dot column whose pixels
// are picked by bits (one bit at 360 dpi, two adjacent ones at 180).
unsigned char pinbyte(const band& bd, int base, int word, uint32_t bits) {
    unsigned char b = 0;
    for (int q = 0; q < 8; ++q)
        if (bd.rows[base + q][word] & bits) b |= static_cast<unsigned char>(0x80 >> q);
    return b;
}

// The graphics bytes of words first to last - 1; returns the byte count.
size_t transpose(band& bd) {
    bool middle = anyinked(bd, 8, 16), bottom = anyinked(bd, 16, 24);
    int step = sw.hires ? 1 : 2;
    uint32_t start = sw.hires ? 0x80000000u : 0xC0000000u;
    size_t n = 0;
    for (int i = bd.first; i < bd.last; ++i) {
        for (int bit = 0; bit < 32; bit += step) {
            uint32_t bits = start >> bit;
            bd.bytes[n++] = pinbyte(bd, 0, i, bits);
            bd.bytes[n++] = middle ? pinbyte(bd, 8, i, bits) : 0;
            bd.bytes[n++] = bottom ? pinbyte(bd, 16, i, bits) : 0;
        }
    }
    return n;
}

// At 360 dpi the head cannot fire one pin on two adjacent columns: a run of
// dots on a pin becomes dot, gap, dot, gap, ... from its first dot.
void thindots(unsigned char* buf, int cols) {
    for (int c = 1; c < cols; ++c)
        for (int k = 0; k < 3; ++k) buf[3 * c + k] &= static_cast<unsigned char>(~buf[3 * (c - 1) + k]);
}

int16_t lowestinked() {
    for (int y = 0; y < NROWS; ++y)
        if (!rowblank(int16_t(y))) return int16_t(y);
    return -1;
}

}  // namespace

int lastword(int16_t y) {
    if (y < 0 || y >= NROWS) return -1;
    const uint32_t* p = rd_prtrow(y, 0);
    int i = ROWW - 1;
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
    prtbytes(buf, size_t(3 * cols));
}

void prtbmap() {
    if (!nb.bmapopen) return;
    const unsigned char lq[] = {0x1B, 0x78, 0x01};               // letter quality
    const unsigned char init[] = {0x1B, 0x40, 0x1B, 0x33, 0x18};  // reset; LF = 24/180 inch
    prtbytes(lq, sizeof lq);
    flushbmap();
    prtbytes(init, sizeof init);
    band bd;
    int16_t low = lowestinked();
    int16_t y = NROWS - 1;
    while (low >= 0 && y >= low) {
        y = skipblank(y);
        bandextent(bd, y);
        copyrows(bd);
        transpose(bd);
        outband(bd.bytes, bd.last, bd.first);
        prtbyte(0x0A);
        y = int16_t(y - BANDROWS);
    }
    prtbyte(0x0C);
    prtflush();
}
