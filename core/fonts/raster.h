// Character rasters: loaded on first use, row by row through rowbuf.
//
// A raster is hp rows of rowwidth(wp) 32-bit words, the character box's top
// row first; bit 31 of a word is its leftmost pixel, a set bit is black.
//
// The readers (chargf, charpk, charpxl) assemble one row in rs.rowbuf: they
// set rs.rowwords, call zerorow(), fill rs.rowbuf[0 .. rs.rowwords - 1] and
// hand the row to the store callback. rowbuf holds ROWBUFWORDS words, so a
// reader must check rowfits(wp) before it sets rowwords for a character and
// refuse (warning, -1) a character that does not fit; loadchar never asks a
// reader for such a character, and storerow never reads past rowbuf.
#pragma once
#include <cstdint>

constexpr int ROWBUFWORDS = 63;
constexpr int ROWBUFPIXELS = ROWBUFWORDS * 32;   // 2016 columns

// Words in one raster row of a character wp pixels wide (0 when wp <= 0).
inline int32_t rowwidth(int32_t wp) {
    return wp > 0 ? static_cast<int32_t>((static_cast<int64_t>(wp) + 31) / 32) : 0;
}

// Whether a row of wp pixels fits rowbuf.
inline bool rowfits(int32_t wp) { return wp <= ROWBUFPIXELS; }

struct rasterstate {
    uint32_t rowbuf[ROWBUFWORDS] = {};
    int rowwords = 0;         // words of rowbuf in the current character's row
    int32_t rasterused = 0;   // words allocated for the current DVI file
};
extern rasterstate rs;

void loadchar(int c);
void storerow(int c, int r);
void zerorow();
