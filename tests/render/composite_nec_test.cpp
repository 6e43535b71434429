// necdrv's compositing: rasters stored at half height (row k is glyph rows
// 2k and 2k + 1), drawn into the block-cached page of 1980 rows of 90 words.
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

class NecComposite : public ::testing::Test {
protected:
    handfont font{0, 1000};
    void SetUp() override {
        userecord("nec");
        ASSERT_TRUE(bc.halfraster);
        resetpage(0.125, 0.0625);
        pg.font = font.f.get();
    }
    // A raster of hp rows whose first rows are the stored (halved) rows given;
    // the rest stay zero, as the halving loader leaves them.
    void halved(int c, int16_t hp, const std::vector<std::string>& stored, int16_t xoffp,
                int16_t yoffp) {
        glyph g;
        g.rows = stored;
        g.rows.resize((size_t)hp, std::string(stored[0].size(), '.'));
        g.xoffp = xoffp;
        g.yoffp = yoffp;
        g.dxp = 1;
        font.give(c, g);
    }
};

TEST_F(NecComposite, DocumentedCharacterHasHalfItsRows) {
    halved(7, 30, std::vector<std::string>(15, "#"), 0, 20);
    pg.hh = 50;
    pg.vv = 100;   // row 1880
    setchar(7, false);
    std::string want = ".\n";
    for (int r = 1889; r >= 1875; --r) want += "#\n";   // ycorner 1880 - (30 - 20) / 2
    want += ".\n";
    EXPECT_EQ(art(1890, 1874, 50, 50), want);
}

struct halfcase {
    int16_t hp, yoffp;
    int top;   // bitmap row of stored row 0, relative to ycp
};

TEST_F(NecComposite, StoredRowsTopFirstWithHalvedOffsets) {
    const halfcase cases[] = {
        {5, 0, 0},   // n = 3, ycorner = ycp - 2
        {6, 0, 0},   // n = 3, ycorner = ycp - 3 ... top ycp - 1
        {5, 4, 2},   // ycorner = ycp - 0
        {3, 6, 3},   // (3 - 6) / 2 truncates toward zero to -1: ycorner = ycp + 1
        {1, 0, 0},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.0625);
        pg.font = font.f.get();
        int n = (c.hp + 1) / 2;
        std::vector<std::string> stored;
        stored.reserve(size_t(n));
        for (int k = 0; k < n; ++k)
            stored.push_back(std::string((size_t)k, '.') + "#" +
                             std::string((size_t)(n - 1 - k), '.'));
        halved(9, c.hp, stored, 0, c.yoffp);
        pg.xcp = 0;
        pg.ycp = 1000;
        dispchar(9);
        int ycorner = 1000 - (c.hp - c.yoffp) / 2;
        int top = ycorner + n - 1;
        pagemodel want;
        for (int k = 0; k < n; ++k) want.set(top - k, k);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "")
            << "hp " << c.hp << " yoffp " << c.yoffp;
        // Hand-worked top rows for the cases above.
        int16_t hp = c.hp;
        int expect = hp == 5 && c.yoffp == 0 ? 1000
                     : hp == 6               ? 999
                     : hp == 5               ? 1002
                     : hp == 3               ? 1002
                                             : 1000;
        EXPECT_EQ(top, expect) << "hp " << c.hp << " yoffp " << c.yoffp;
    }
}

TEST_F(NecComposite, TraceShowsEveryAllocatedRow) {
    halved(10, 3, {"#", "#"}, 0, 0);
    pg.xcp = 4;
    pg.ycp = 1000;
    sw.debug = 0x02;
    testing::internal::CaptureStdout();
    dispchar(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r\ndispchar(): (xcp,ycp) = (4,1000) (xcorner,ycorner) = (4,999)\r\n"
              "            (wp,hp) = (1,3)  (xoffp,yoffp) = (0,0)\r\n"
              " 80000000\r\n 80000000\r\n 00000000\r\n");
}

// Ink beyond column 2879 is lost; it never reappears in the next row, which
// lies right behind the row's last word in the same block.
TEST_F(NecComposite, EdgesOfThePage) {
    struct edgecase {
        int xcorner, top;
    };
    const edgecase cases[] = {
        {2860, 1000},   // split last word: the spill word gets only off-page bits
        {2860, 44},     // row 44: the last row of a block, its spill in the slack
        {2848, 1000},   // aligned on the last word
        {2880, 1000},   // wholly right of the page
        {-5, 1000},   {-40, 1000}, {100, 1981},   // above the top row
        {100, 1},                                 // below row 0
    };
    std::vector<std::string> rows(3, std::string(64, '#'));
    for (const auto& c : cases) {
        resetpage(0.125, 0.0625);
        pg.font = font.f.get();
        halved(11, 6, rows, (int16_t)(10 - c.xcorner), 0);
        // ycorner = ycp - 3; stored row 0 lands at ycorner + 2 = ycp - 1.
        pg.xcp = 10;
        pg.ycp = (int16_t)(c.top + 1);
        dispchar(11);
        pagemodel want;
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 64; ++x)
                if (c.xcorner + 32 * (x / 32) >= 0) want.set(c.top - k, c.xcorner + x);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "")
            << "xcorner " << c.xcorner << " top " << c.top;
    }
}

// necdrv's page.
struct NecRulefill : testing::Test {
    void SetUp() override { userecord("nec"); }
};

TEST_F(NecRulefill, ClippedToTheWidePage) {
    struct rulecase {
        int x, y, w, h;
    };
    const rulecase cases[] = {
        {2870, 1975, 40, 10}, {-10, -3, 2900, 5}, {2879, 0, 1, 1}, {0, 1979, 2880, 1}};
    for (const auto& c : cases) {
        resetpage();
        rulefill((int16_t)c.x, (int16_t)c.y, (int16_t)c.w, (int16_t)c.h);
        pagemodel want;
        for (int r = c.y; r < c.y + c.h; ++r)
            for (int col = c.x; col < c.x + c.w; ++col) want.set(r, col);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "") << c.x << "," << c.y;
    }
}

}   // namespace
