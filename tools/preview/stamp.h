// A pin strike drawn as a filled round dot: the anti-aliased dot is worked
// out once, for a grid of sub-pixel positions of its centre, and each strike
// darkens the picture with the nearest of them.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/preview/greyimage.h"

struct stamps {
    static constexpr int PHASES = 8;   // positions per pixel, each way
    int reach = 0;                     // a stamp's centre lies this many pixels in, plus its phase
    int size = 0;                      // each stamp is size x size pixels
    std::vector<uint8_t>
        cover;   // PHASES x PHASES stamps: how much of each pixel the dot covers, 0-255

    const uint8_t* at(int qx, int qy) const {
        return cover.data() + size_t(qy * PHASES + qx) * size_t(size * size);
    }
};

stamps makestamps(double diameter);   // in pixels

// One dot centred at (cx, cy), in pixels from the picture's top-left corner
// (pixel i spans i to i + 1); the parts outside the picture are dropped.
// The ink of overlapping dots adds up, so that two dots that meet inside a
// pixel cover it whole, as on paper; a product of the white left by each
// would show a light seam wherever two dots touch.
void stampdot(greyimage& img, const stamps& st, double cx, double cy);
