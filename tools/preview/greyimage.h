// A picture of one sheet, one byte a pixel, 0 black to 255 white.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct greyimage {
    int w = 0, h = 0;
    double xdpi = 0, ydpi = 0;   // pixels per inch across and down
    bool bilevel = false;        // only 0 and 255: written with one bit a pixel
    std::vector<uint8_t> px;     // rows of w bytes, top row first

    void resize(int width, int height);   // all white
    uint8_t* row(int y) { return px.data() + size_t(y) * size_t(w); }
    const uint8_t* row(int y) const { return px.data() + size_t(y) * size_t(w); }
};
