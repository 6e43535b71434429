// PXL font files: the 128-entry directory read when the font is defined, and
// one character's raster rows copied into the raster storage when it is
// first drawn.
#pragma once
#include <cstdint>

#include "core/fonts/fontread.h"

constexpr int PXLCHARS = 128;      // entries of a PXL directory
constexpr uint32_t PXLID = 1001;   // the first and the last word of a PXL file

int readpxl(fontreader& rd);
int charpxl(fontreader& rd, int c, rowstore store);
