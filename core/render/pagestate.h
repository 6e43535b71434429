// Page state shared by the interpreter, positioning, characters and compositing.
#pragma once
#include <cstdint>

struct font_entry;

struct pagestate {
    int32_t h, v;          // exact position, DVI units
    int16_t hh, vv;        // pixel position: column, row counted downward from the top
    font_entry* curfont;   // current font, or null
    double vconv;          // vertical pixels per DVI unit
    int16_t xcp, ycp;      // reference point of the character being drawn, in bitmap rows
};
extern pagestate pg;
