/*
 * Builds a PXL file in memory in file order: the identification word, the rasters, a directory of
 * 128 entries and a five-word trailer. Word addresses noted while the rasters are appended go into
 * the directory later, so the rasters must come first. Glyph codes must lie in 0 to 127, because
 * they index the tables directly.
 */
#include "tests/fontfiles/pxlwrite.h"

#include "tests/fontfiles/fontbytes.h"

std::string pxlwrite(const std::vector<pxlglyph>& glyphs, const pxlopts& o,
                     std::vector<int32_t>* rasterpos) {
    std::string b = be(1001, 4);
    std::vector<int32_t> ptr(128, 0);
    for (const pxlglyph& g : glyphs) {
        // The first raster gets word address 1, since the identification fills word 0.
        ptr[g.code] = static_cast<int32_t>(b.size() / 4);
        for (const auto& row : g.rows)
            for (uint32_t w : row) b += be(w, 4);
    }
    if (rasterpos) {
        rasterpos->assign(128, 0);
        for (int c = 0; c < 128; ++c) (*rasterpos)[c] = ptr[c] * 4;
    }
    // A given address must not lie before the end of the rasters, or resize would cut them off.
    if (o.dirword != 0) b.resize(static_cast<size_t>(o.dirword) * 4, '\0');
    int32_t dir = static_cast<int32_t>(b.size() / 4);
    std::vector<const pxlglyph*> bycode(128, nullptr);
    for (const pxlglyph& g : glyphs) bycode[g.code] = &g;
    for (int c = 0; c < 128; ++c) {
        const pxlglyph* g = bycode[c];
        if (g == nullptr) {
            b += std::string(16, '\0');
            continue;
        }
        b += be(g->wp, 2) + be(g->hp, 2) + be(g->xoffp, 2) + be(g->yoffp, 2) + be(ptr[c], 4) +
             be(g->tfm, 4);
    }
    b += be(o.checksum, 4) + be(o.mag, 4) + be(o.design, 4) + be(dir, 4) + be(1001, 4);
    return b;
}
