// The formats of font files: those FONTLIST names and the font source looks
// for, and what reldfont recognises a font's file as.
#pragma once
#include <cstdint>

// none (0) is a font entry's format until its file is recognised.
enum class fontformat : uint8_t { none, gf, pk, pxl, vf };
