// Compositing characters and rules into tshdrv's in-memory page bitmap
// (1980 rows of 40 words). Each case is compared with a pixel-by-pixel model
// of where the glyph or rule belongs, over the whole page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/front/switches.h"
#include "core/render/composite.h"
#include "core/render/pagestate.h"
#include "core/render/setchar.h"
#include "tests/render/renderfix.h"
#include "tests/support/records.h"

namespace {

// 70 columns: three raster words per row, the last one partly used.
glyph wide() {
    // The four rows differ, so rows drawn in the wrong order or words shifted wrongly change the
    // picture: solid, every second column, every fifth, and three columns at each end.
    glyph g;
    std::string all(70, '#'), even, fifth, edges;
    for (int x = 0; x < 70; ++x) {
        even += x % 2 == 0 ? '#' : '.';
        fifth += x % 5 == 0 ? '#' : '.';
        edges += x < 3 || x >= 67 ? '#' : '.';
    }
    g.rows = {all, even, fifth, edges};
    return g;
}

// Raster row r goes to bitmap row top - r; a raster word whose left edge lies
// left of column 0 contributes nothing; whatever falls off the page is lost.
void paint(pagemodel& m, const glyph& g, int xcorner, int top) {
    // x / 32 is the raster word that holds column x, and the test looks at that word's left edge,
    // not at the pixel. With xcorner -5, word 0 starts at -5 and is dropped whole, even its
    // columns that would fall on 0 to 26; word 1 starts at 27 and is painted. Positions beyond the
    // other edges go to set() unchecked, so the model has to drop them.
    for (size_t r = 0; r < g.rows.size(); ++r)
        for (int x = 0; x < (int)g.rows[r].size(); ++x)
            if (g.rows[r][x] == '#' && xcorner + 32 * (x / 32) >= 0)
                m.set(top - (int)r, xcorner + x);
}

class Composite : public ::testing::Test {
protected:
    handfont font{0, 1000};
    void SetUp() override {
        userecord("tsh");
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
    }
    // Draws glyph g as character 65 with its left edge at xcorner and its top
    // row at bitmap row top.
    bool draw(glyph g, int xcorner, int top) {
        // Solves for the offsets that put the glyph at the wanted place: the left edge is xcp -
        // xoffp and the top row ycp + yoffp. For xcorner 33 and top 800, xoffp is -23 and yoffp 0,
        // giving 10 + 23 = 33 and 800.
        g.xoffp = (int16_t)(10 - xcorner);
        g.yoffp = (int16_t)(top - 800);
        font.give(65, g);
        pg.xcp = 10;
        pg.ycp = 800;
        return dispchar(65);
    }
};

struct placecase {
    int xcorner, top;
    bool inside;   // the whole raster on the page
    const char* what;
};

TEST_F(Composite, GlyphLandsWhereItBelongsAndNowhereElse) {
    // The limits follow from 70 columns by 4 rows on a page of 1280 by 1980. From 1210 the last
    // column is 1279, and from top 3 the last row is 0. At -40 the raster words start at -40, -8
    // and 24, so only the third is drawn; at -64 the third starts exactly at column 0. At top
    // 1981, rows 1979 and 1978 remain.
    const placecase cases[] = {
        {0, 800, true, "aligned: no shifts"},
        {33, 800, true, "every word split over two bitmap words"},
        {-5, 800, false, "first raster word lost"},
        {-31, 800, false, "first word begins 31 columns left"},
        {-32, 800, false, "first word wholly left of the page"},
        {-40, 800, false, "left edge in word -2"},
        {-64, 800, false, "two words left of the page"},
        {1210, 800, true, "ends in the last column"},
        {1240, 800, false, "reaches past the right edge"},
        {1279, 800, false, "starts in the last column"},
        {1300, 800, false, "wholly right of the page"},
        {100, 1981, false, "top two rows above the page"},
        {100, 1979, true, "top row is the page's top row"},
        {100, 3, true, "bottom row is row 0"},
        {100, 1, false, "bottom rows below row 0"},
        {100, -1, false, "wholly below the page"},
        {-40, 1980, false, "top left corner, beyond both edges"},
        {1250, 2, false, "bottom right corner, beyond both edges"},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
        EXPECT_EQ(draw(wide(), c.xcorner, c.top), c.inside) << c.what;
        pagemodel want;
        paint(want, wide(), c.xcorner, c.top);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "")
            << c.what << " (xcorner " << c.xcorner << ")";
    }
}

TEST_F(Composite, WordsAtKnownOffsets) {
    draw(wide(), 33, 800);   // columns 33 to 102 of the full row
    EXPECT_EQ(bmword(800, 0), 0u);
    // The leftmost column is a word's highest bit. Column 33 is the second of word 1, so only the
    // top bit stays clear; word 3 gets the remaining columns 96 to 102, which are its seven
    // highest bits.
    EXPECT_EQ(bmword(800, 1), 0x7fffffffu);
    EXPECT_EQ(bmword(800, 2), 0xffffffffu);
    EXPECT_EQ(bmword(800, 3), 0xfe000000u);
    EXPECT_EQ(bmword(800, 4), 0u);

    resetpage(0.125, 0.125);
    pg.font = font.f.get();
    draw(wide(), -5, 800);   // columns 0 to 26 stay white; the second word lands at 27
    // art() includes both end columns, 71 in all: 27 white, the 38 columns of the second and third
    // raster words at 27 to 64, then 6 white.
    EXPECT_EQ(art(800, 800, 0, 70),
              std::string(27, '.') + std::string(38, '#') + std::string(6, '.') + "\n");
}

TEST_F(Composite, DocumentedCharacterCoversItsRows) {
    glyph bar;
    bar.rows.assign(30, "#");
    bar.yoffp = 20;
    bar.dxp = 1;
    font.give(7, bar);
    // vv counts down from the top while bitmap rows count up, so vv 100 is row 1980 - 100 = 1880.
    // With yoffp 20 the top row is 1900, and 30 rows end at 1871. The picture takes one more row
    // at each end to show that both stay white.
    pg.hh = 50;
    pg.vv = 100;
    setchar(7, false);
    std::string want = ".\n";
    for (int r = 1900; r >= 1871; --r) want += "#\n";
    want += ".\n";
    EXPECT_EQ(art(1901, 1870, 50, 50), want);   // rows 1900 down to 1871
}

TEST_F(Composite, SameCharacterTwiceCountsTwiceDrawsOnce) {
    draw(wide(), 33, 800);
    pagemodel once = pagemodel::fromstore();
    // Read after the first draw, so the two calls below must add exactly 2. Drawing over the same
    // ink must neither clear nor flip it.
    int16_t before = font.f->ch[65].usecount;
    dispchar(65);
    dispchar(65);
    EXPECT_EQ(font.f->ch[65].usecount, before + 2);
    EXPECT_EQ(pagediff(once, pagemodel::fromstore()), "");
}

TEST_F(Composite, TraceOfTheRasterOnStandardOutput) {
    glyph g;
    // The trace prints raster words before any shift, top row first: column 39 is bit 7 from the
    // left of the second word, hence 01000000. xcorner is 10 - 3 = 7, and ycorner is the bottom
    // row, 799, since two rows hang down from 800.
    g.rows = {"#" + std::string(38, '.') + "#", std::string(40, '#')};
    g.xoffp = 3;
    font.give(66, g);
    pg.xcp = 10;
    pg.ycp = 800;
    sw.debug = 0x02;
    testing::internal::CaptureStdout();
    dispchar(66);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r\ndispchar(): (xcp,ycp) = (10,800) (xcorner,ycorner) = (7,799)\r\n"
              "            (wp,hp) = (40,2)  (xoffp,yoffp) = (3,0)\r\n"
              " 80000000 01000000\r\n"
              " ffffffff ff000000\r\n");
    sw.debug = 0;
    testing::internal::CaptureStdout();
    dispchar(66);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

struct rulecase {
    int x, y, w, h;
    const char* what;
};

// tshdrv's page.
struct Rulefill : testing::Test {
    void SetUp() override { userecord("tsh"); }
};

TEST_F(Rulefill, ClippedToThePage) {
    // A rule grows upward from y, its lowest row, and right from x. From y -3 with height 5 it
    // covers rows -3 to 1, and only 0 and 1 stay. 32767 is the largest int16_t: from -100 it spans
    // the whole width, but from -32768 its last column is -2, so nothing is drawn.
    const rulecase cases[] = {
        {30, 10, 5, 1, "crosses a word boundary"},
        {-10, 10, 40, 1, "starts left of the page: columns 0 to 29"},
        {1270, 5, 20, 2, "cut at the last column"},
        {1280, 5, 10, 2, "starts at the page width: nothing"},
        {1279, 0, 1, 1, "the last column only"},
        {0, -3, 10, 5, "rows below row 0 dropped"},
        {0, 1978, 10, 5, "rows above the top row dropped"},
        {0, 1980, 10, 5, "starts above the top row: nothing"},
        {0, -5, 10, 5, "ends below row 0: nothing"},
        {32, 7, 32, 3, "exactly one word"},
        {31, 7, 2, 3, "two columns, two words"},
        {3, 7, 20, 3, "inside one word"},
        {0, 0, 1280, 1980, "the whole page"},
        {-100, 40, 32767, 2, "very wide"},
        {-32768, 40, 32767, 2, "ends left of the page"},
        {100, 100, 0, 5, "no width"},
        {100, 100, 5, -2, "negative height"},
    };
    for (const auto& c : cases) {
        resetpage();
        rulefill((int16_t)c.x, (int16_t)c.y, (int16_t)c.w, (int16_t)c.h);
        pagemodel want;
        // The sums are done in int, so they cannot wrap as 16-bit values would. With no width or a
        // negative height the loops never run, and the page must stay empty.
        for (int r = c.y; r < c.y + c.h; ++r)
            for (int col = c.x; col < c.x + c.w; ++col) want.set(r, col);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "") << c.what;
    }
}

TEST_F(Rulefill, FiveColumnsFromColumn30) {
    resetpage();
    rulefill(30, 10, 5, 1);
    // Columns 30 and 31 are the two lowest bits of word 0; 32 to 34 are the three highest of word
    // 1.
    EXPECT_EQ(bmword(10, 0), 0x00000003u);
    EXPECT_EQ(bmword(10, 1), 0xe0000000u);
    EXPECT_EQ(bmword(10, 2), 0u);
    EXPECT_EQ(bmword(9, 0) | bmword(11, 0), 0u);
}

TEST_F(Rulefill, AddsToInkAlreadyThere) {
    resetpage();
    rulefill(0, 3, 8, 1);
    rulefill(4, 3, 8, 1);
    // Columns 0 to 7 and 4 to 11 join into twelve set bits. The shared columns 4 to 7 must stay
    // black; flipping them would give f0f00000.
    EXPECT_EQ(bmword(3, 0), 0xfff00000u);
}

}   // namespace
