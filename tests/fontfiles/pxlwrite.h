// A PXL file writer for the tests: glyphs as raster rows (as the GF or PK
// reader decoded them) into a PXL file of identification 1001.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct pxlglyph {
    int code;
    int16_t wp, hp, xoffp, yoffp;
    int32_t tfm;                               // fix_word width
    std::vector<std::vector<uint32_t>> rows;   // hp rows of (wp + 31) / 32 words
};

struct pxlopts {
    uint32_t checksum = 0;
    int32_t mag = 1000;
    int32_t design = 10 << 20;
    int32_t dirword = 0;   // the directory's word address; 0: right after the rasters
};

// The file's bytes; rasterpos[code] receives each glyph's byte position.
std::string pxlwrite(const std::vector<pxlglyph>& glyphs, const pxlopts& o,
                     std::vector<int32_t>* rasterpos = nullptr);
