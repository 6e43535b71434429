// One printed page as the dots the pins struck, on the printer's dot grid:
// column 0 is where a carriage return puts the head (the left edge of the
// paper), line 0 is the top pin's line at the top of form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/decode/strikes.h"

struct dotpage {
    int cols = 0, lines = 0;
    std::vector<uint8_t> dots;   // lines x cols, 1 where a pin struck
    std::vector<int> perline;    // dots on each line, so that blank lines cost nothing
    size_t begin = 0, end = 0;   // the page's bytes in the stream
    headcount count;             // passes, advances, and the dots sent but not struck

    void resize(int c, int l);   // all blank
    bool at(int c, int l) const { return dots[size_t(l) * size_t(cols) + size_t(c)] != 0; }
    const uint8_t* row(int l) const { return dots.data() + size_t(l) * size_t(cols); }
    void set(int c, int l) {
        uint8_t& d = dots[size_t(l) * size_t(cols) + size_t(c)];
        perline[size_t(l)] += d == 0;
        d = 1;
    }
};
