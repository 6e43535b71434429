// A font definition read from the DVI file.
#pragma once
#include <cstdint>

struct font_entry;

// The definition of font k, its opcode and number read: the font entered in
// the table and loaded (reldfont). A page that defines a font makes it its
// current font; the postamble's definitions only fill the table.
font_entry* readfont(int32_t k);
