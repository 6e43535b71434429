// The NEC P-2200 command stream of one page: 24-pin bands of the page
// bitmap, 360 dots per inch (ESC * 40) or, after -h, 180 (ESC * 39).
// prtbmap itself is the back-end operation of core/device/backend.h.
#pragma once
#include <cstdint>

constexpr int BANDROWS = 24;              // one bitmap row per pin
constexpr int BANDCOLS = 2880;            // dot columns of a full-width band
constexpr int BANDBYTES = 3 * BANDCOLS;   // three graphics bytes per column

// Index of the last non-zero word of row y (89 down to 0), or -1 when the
// row is blank or outside the page.
int lastword(int16_t y);

// Sends one band: buf holds its graphics bytes (at 360 dpi already thinned
// to no two adjacent dots on a pin), first is its first inked word and last
// one past its last inked word.
void outband(const unsigned char* buf, int last, int first);
