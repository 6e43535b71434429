// epsdrv's compositing: a glyph's rows are cut at the page's rows 0 to
// 2376, its words at the spill word one past the row, and a word partly left
// of the page carries nothing; rules are clipped to rows 0 to 2375.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base/buildconst.h"
#include "core/device/backend.h"
#include "core/front/drvmain.h"
#include "core/render/composite.h"
#include "core/render/pagestate.h"
#include "tests/render/renderfix.h"
#include "tests/support/faultof.h"
#include "tests/support/records.h"

namespace {

class EpsComposite : public ::testing::Test {
protected:
    handfont font{0, 1000};
    void SetUp() override {
        userecord("eps");
        ASSERT_FALSE(bc.clipglyphs);
        run.pgmname = "epsdrv";
        resetpage(0.125, 0.1125);
        pg.font = font.f.get();
    }
    // Three rows of 70 black columns, left edge at xcorner, top row at top;
    // whether the glyph lay wholly on the page.
    bool draw(int xcorner, int top) {
        glyph g;
        g.rows.assign(3, std::string(70, '#'));
        g.xoffp = (int16_t)(10 - xcorner);
        g.yoffp = (int16_t)(top - 1000);
        font.give(12, g);
        pg.xcp = 10;
        pg.ycp = 1000;
        return dispchar(12);
    }
};

TEST_F(EpsComposite, TopEdgeRowIsAddressable) {
    draw(0, 2376);   // a character at vv = 0 has its baseline in row 2376
    EXPECT_EQ(bmword(2376, 0), 0xffffffffu);
    EXPECT_EQ(bmword(2375, 2), 0xfc000000u);
    EXPECT_EQ(bmword(2374, 1), 0xffffffffu);
}

TEST_F(EpsComposite, InkPastTheRightEdgeIsLost) {
    for (int xcorner : {1900, 1888, 1915}) {
        resetpage(0.125, 0.1125);
        pg.font = font.f.get();
        draw(xcorner, 1500);
        pagemodel want;
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 70; ++x) want.set(1500 - k, xcorner + x);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "") << "xcorner " << xcorner;
    }
}

// A glyph that crosses an edge of the page keeps the rows and columns that
// lie on it; the rest is lost, the character counts as partly off the page
// and the run goes on (where the whole page was once refused, losing the
// pages after it).
struct edgecase {
    int xcorner, top;
    int firstcol;   // the ink that stays: columns firstcol..69 of the glyph, on the page's rows
};

TEST_F(EpsComposite, GlyphCrossingAnEdgeKeepsWhatLiesOnThePage) {
    const edgecase cases[] = {
        {0, 2377, 0},   // one row above the top row
        {0, 1, 0},      // one row below the bottom row
        // Two words left of the page: the word partly left of it carries
        // nothing, as everywhere on epsdrv's page, so only the glyph's
        // third word lands, whole, in the page's word 0.
        {-40, 1000, 64},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.1125);
        pg.font = font.f.get();
        testing::internal::CaptureStdout();
        bool inside = true;
        fault f = faultof([&] { inside = draw(c.xcorner, c.top); });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.top;
        EXPECT_EQ(f.status, 0) << c.top << ": " << f.why();
        EXPECT_FALSE(inside) << c.xcorner << "," << c.top;
        pagemodel want;   // rows 0 to 2375
        for (int row = c.top - 2; row <= c.top; ++row)
            for (int x = c.firstcol; x < 70; ++x) want.set(row, c.xcorner + x);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "") << c.xcorner << "," << c.top;
    }
    // The top row, beyond the model, holds the glyph's second row.
    EXPECT_EQ(bmword(2376, 0), 0u);   // the last case's page
    resetpage(0.125, 0.1125);
    pg.font = font.f.get();
    draw(0, 2377);
    EXPECT_EQ(bmword(2376, 0), 0xffffffffu);
    EXPECT_EQ(bmword(2376, 2), 0xfc000000u);
}

TEST_F(EpsComposite, FirstWordPartlyLeftOfThePage) {
    draw(-5, 1000);
    EXPECT_EQ(art(1000, 1000, 0, 70),
              std::string(27, '.') + std::string(38, '#') + std::string(6, '.') + "\n");
}

// epsdrv's page.
struct EpsRulefill : testing::Test {
    void SetUp() override { userecord("eps"); }
};

TEST_F(EpsRulefill, RowsUpTo2375Only) {
    resetpage();
    rulefill(0, 2370, 40, 10);
    pagemodel want;
    for (int r = 2370; r < 2376; ++r)
        for (int col = 0; col < 40; ++col) want.set(r, col);
    EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "");
    EXPECT_EQ(bmword(2376, 0), 0u);
}

}   // namespace
