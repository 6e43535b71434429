// Character rasters: loaded on first use, row by row through a reader's
// rowbuf.
//
// A raster is hp rows of rowwidth(wp) 32-bit words, the character box's top
// row first; bit 31 of a word is its leftmost pixel, a set bit is black.
//
// The readers (chargf, charpk, charpxl) assemble one row in the reader
// record's rowbuf and hand it to the store callback (fontread.h); loadchar
// never asks a reader for a character too wide for rowbuf, and storerow
// never reads past it.
#pragma once
#include <cstdint>

#include "core/fonts/fontread.h"

struct rasterstate {
    int32_t rasterused = 0;   // words allocated for the current DVI file
};
extern rasterstate rs;

void loadchar(font_entry* f, int c);   // character c of f; nothing for null
void storerow(fontreader& rd, int c, int r);
void clearrasters();   // a new DVI file: no raster words in use
