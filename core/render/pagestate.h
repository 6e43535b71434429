// Page state shared by the interpreter, positioning, characters and
// compositing: written only by this layer.
#pragma once
#include <cstdint>

struct font_entry;

struct pagestate {
    font_entry* font = nullptr;   // current font: the one the page selects or defines last, or null
    int32_t h = 0, v = 0;         // exact position, DVI units
    int16_t hh = 0, vv = 0;       // pixel position: column, row counted downward from the top
    int16_t xcp = 0, ycp = 0;     // reference point of the character being drawn, in bitmap rows
    int vfdepth = 0;              // virtual characters being drawn inside each other
    int32_t offchars = 0;         // characters of the page not drawn: off the page
    int32_t offrules = 0;         // rules of the page wholly or partly off it
};
extern pagestate pg;

void resetpg();   // as at the start of a run: no position, no font
