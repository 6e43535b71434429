// Page state shared by the interpreter, positioning, characters and
// compositing. The current font is the font table's (ft.curfont).
#pragma once
#include <cstdint>

struct pagestate {
    int32_t h = 0, v = 0;       // exact position, DVI units
    int16_t hh = 0, vv = 0;     // pixel position: column, row counted downward from the top
    int16_t xcp = 0, ycp = 0;   // reference point of the character being drawn, in bitmap rows
};
extern pagestate pg;
