// epsdrv's compositing: glyphs go to the page store unclipped, so
// a glyph row or first word outside it is refused by the page itself and
// stops the run; rules are clipped to rows 0 to 2375.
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
    // Three rows of 70 black columns, left edge at xcorner, top row at top.
    void draw(int xcorner, int top) {
        glyph g;
        g.rows.assign(3, std::string(70, '#'));
        g.xoffp = (int16_t)(10 - xcorner);
        g.yoffp = (int16_t)(top - 1000);
        font.give(12, g);
        pg.xcp = 10;
        pg.ycp = 1000;
        dispchar(12);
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

struct refusedcase {
    int xcorner, top;
    const char* message;
};

TEST_F(EpsComposite, StoreRefusesWhatLiesOutside) {
    const refusedcase cases[] = {
        {0, 2377, "Bitmap read out of range X = 0, Y = 2377"},
        {0, 1, "Bitmap read out of range X = 0, Y = -1"},
        {-40, 1000, "Bitmap read out of range X = -1, Y = 1000"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        fault f = faultof([this, c] { draw(c.xcorner, c.top); });
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "\r\n" + std::string(c.message) + "\r\n");
        EXPECT_STREQ(f.why(), "rd_bitmap():  Out of range pointer") << c.message;
        EXPECT_EQ(f.status, 1) << c.message;
    }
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
