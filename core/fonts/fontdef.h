// A font definition read from the DVI file.
#pragma once
#include <cstdint>

// The definition of font k, its opcode and number read: the font entered in
// the table, made the current font and loaded (reldfont).
void readfont(int32_t k);
