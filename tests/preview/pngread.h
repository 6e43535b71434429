// PNG files read back through libpng, as an independent reader of what
// dotpreview wrote (and of dvipng's pictures): grey levels of any PNG,
// and the header facts the previews promise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct pngpicture {
    int w = 0, h = 0;
    int depth = 0;                 // bits per sample in the file
    int colour = -1;               // PNG colour type in the file
    bool phys = false;             // a pHYs chunk in metres
    uint32_t xppm = 0, yppm = 0;   // its pixels per metre
    std::vector<uint8_t> grey;     // h rows of w, 0 black to 255 white

    int at(int x, int y) const { return grey[size_t(y) * size_t(w) + size_t(x)]; }
};

// Throws std::runtime_error when the file is not a readable PNG.
pngpicture readpng(const std::string& path);

// The darkness-weighted centre of the ink (1 - grey/255) in the box
// [x0, x1) x [y0, y1), in pixels; and the box of pixels darker than half.
struct inkspot {
    double cx = 0, cy = 0, ink = 0;
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive
};
inkspot inkin(const pngpicture& p, int x0, int y0, int x1, int y1);
