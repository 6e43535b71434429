// Character rasters: loaded on first use, row by row through rowbuf.
#pragma once
#include <cstdint>

constexpr int ROWBUFWORDS = 63;

struct rasterstate {
    uint32_t rowbuf[ROWBUFWORDS];
    int rowwords;             // words of rowbuf in the current character's row
    int32_t rasterused;       // words allocated for the current DVI file
};
extern rasterstate rs;

void loadchar(int c);
void storerow(int c, int r);
void zerorow();
