// GF (generic font) files, as METAFONT writes them: the character locators of
// the postamble read when the font is defined, with a pass over every
// character for its box; one character's paint commands decoded into the
// raster storage when it is first drawn.
#pragma once
#include "core/fonts/fontread.h"

int readgf(fontreader& rd);
int chargf(fontreader& rd, int c, rowstore store);
void skgfspec(fontreader& rd);
