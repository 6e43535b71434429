// Drawing into the page bitmap: character rasters and rules.
#pragma once
#include <cstdint>

// Draws character c of the current font at the reference point (xcp, ycp).
// False when part of its raster falls outside the page and is not drawn.
bool dispchar(uint8_t c);
void rulefill(int16_t x, int16_t y, int16_t w, int16_t h);
