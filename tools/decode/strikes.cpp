/*
 * Applies the rule of neighbouring dots: strike() asks neighbourdots() about the mode and
 * remembers only the dots that land.
 */
#include "tools/decode/strikes.h"

#include <cstddef>

bool neighbourdots(headmode m) {
    switch (m) {
    case headmode::eps_single:
    case headmode::eps_low:
    case headmode::nec_39: return true;
    case headmode::tos_graphics:
    case headmode::eps_fast:
    case headmode::eps_quad:
    case headmode::nec_40: return false;
    }
    return false;
}

void headpass::clear() {
    // With -1, column 0 would look like a neighbour and be dropped.
    last.fill(-2);
    graphics = false;
}

bool headpass::strike(int p, int c, headmode m) {
    int& l = last[std::size_t(p)];
    if (!neighbourdots(m) && l == c - 1) return false;
    l = c;
    return true;
}
