// Glyphs one, two and three raster words wide, at every column within a word,
// drawn into each program's own store and compared with a model of the page.
// Rows of text take different loops by the glyph's width in words and by
// whether its columns fall on a word boundary; every one of them must put
// the same pixels where the raster says. Built once per program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/render/composite.h"
#include "core/render/pagestate.h"
#include "tests/render/renderfix.h"
#include "tests/support/records.h"

namespace {

// Run against each back end: its row layout and the word past a row.
struct glyphwidths : eachrecord {};

// Nine rows of different patterns, among them a blank one and one whose
// only ink is its last column, varied by seed so that no two glyphs are alike.
glyph pattern(int width, int seed) {
    glyph g;
    unsigned v = 2654435761u * (unsigned)(seed + 1);
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            bool ink = false;
            switch (r) {
            case 0: ink = true; break;
            case 1: ink = x % 2 == 0; break;
            case 2: break;
            case 3: ink = x == width - 1; break;
            case 4: ink = x == 0 || x % 3 == 1; break;
            default: v = v * 1103515245u + 12345u; ink = (v >> 16) % 3 == 0;
            }
            row += ink ? '#' : '.';
        }
        g.rows.push_back(row);
    }
    return g;
}

// Raster row k goes to bitmap row top - k, for the rows the page takes:
// necdrv keeps its rasters at half height and draws half of them.
void paint(pagemodel& m, const glyph& g, int xcorner, int top) {
    int n = (int)g.rows.size();
    if (bc.halfraster) n = (n + 1) / 2;
    for (int k = 0; k < n; ++k)
        for (int x = 0; x < (int)g.rows[k].size(); ++x)
            if (g.rows[k][x] == '#') m.set(top - k, xcorner + x);
}

TEST_P(glyphwidths, EveryWidthAtEveryColumnOfAWord) {
    resetpage(0.125, 0.125);
    handfont font(0, 1000, "widthfont");
    pg.font = font.f.get();
    const int widths[] = {1, 7, 31, 32, 33, 50, 63, 64, 65, 90};
    const int perband = bc.pagew / 128;
    ASSERT_GE(perband, 8);
    pagemodel want;
    int n = 0;
    for (int w : widths) {
        for (int s = 0; s < 32; ++s, ++n) {
            glyph g = pattern(w, n);
            int xcorner = 128 * (n % perband) + s;
            int top = bc.pageh - 20 - 12 * (n / perband);
            ASSERT_GT(top, 20);
            // The reference point at the top left pixel: the glyph's top row
            // lies on its row and its left column on its column.
            g.xoffp = 0;
            g.yoffp = 0;
            pg.xcp = (int16_t)xcorner;
            pg.ycp = (int16_t)top;
            font.give(65, g);
            dispchar(65);
            paint(want, g, xcorner, top);
        }
    }
    pg.font = nullptr;
    EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "");
}

EACHRECORD(glyphwidths);

}   // namespace
