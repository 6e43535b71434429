// The core's page bitmap in each printer's layout: where a row and a word
// lie, what a clear leaves, what an access outside the page reaches, which
// rows count as drawn, and the two pages that let one page be printed
// behind the drawing of the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/inflight.h"
#include "core/render/pagebitmap.h"
#include "tests/support/faultof.h"

namespace {

struct layout {
    const char* name;
    pagegeom g;
};

// tshdrv's, epsdrv's and necdrv's pages: epsdrv's has no spill word (word 60
// of a row is the next row's first) and ends the run on an access outside.
const layout layouts[] = {
    {"tsh", {1980, 40, 39, false}},
    {"eps", {2377, 60, 60, true}},
    {"nec", {1980, 91, 90, false}},
};

void PrintTo(const layout& l, std::ostream* os) { *os << l.name; }

// A word that tells its row and column apart from every other one.
uint32_t stamp(int row, int word) { return uint32_t(row) * 131u + uint32_t(word) * 7u + 1u; }

// Rows and words of the page that are not zero, as "row,word" (at most 5).
std::string inked() {
    pageview v = pagenow();
    std::string s;
    int n = 0;
    for (int y = 0; y < v.height; ++y)
        for (int w = 0; w < v.stride; ++w)
            if (pagerow(v, y)[w] != 0 && n++ < 5)
                s += std::to_string(y) + "," + std::to_string(w) + " ";
    return s;
}

class pagelayout : public ::testing::TestWithParam<layout> {
protected:
    const pagegeom& g() const { return GetParam().g; }
    void SetUp() override {
        pagestore(g());
        pageclear();
    }
    void TearDown() override {
        waitpage();
        pagedrop();
    }
};

TEST_P(pagelayout, AddressesFollowRowAndWord) {
    struct {
        int y, xw;
    } cases[] = {
        {0, 0}, {0, g().lastword}, {g().rows - 1, 0}, {g().rows - 1, g().lastword}, {810, 17}};
    for (auto c : cases) {
        uint32_t* want = pb.rows + c.y * g().stride + c.xw;
        EXPECT_EQ(pageword(int16_t(c.y), int16_t(c.xw)), want) << c.y << "," << c.xw;
        EXPECT_EQ(pagerow(pagenow(), c.y) + c.xw, want) << c.y << "," << c.xw;
    }
    // The words from xw to the row's end lie behind the address.
    pageword(5, 2)[g().lastword - 2] = 0x1u;
    EXPECT_EQ(pagerow(pagenow(), 5)[g().lastword], 0x1u);
}

// The page is set up once and serves every later document; another layout
// replaces it.
TEST_P(pagelayout, RowsStayForLaterDocuments) {
    uint32_t* first = pageword(700, 3);
    pagestore(g());
    pageclear();
    EXPECT_EQ(pageword(700, 3), first) << "the rows moved";
    pagegeom other = g();
    other.rows = int16_t(other.rows - 1);
    pagestore(other);
    EXPECT_EQ(pagenow().height, other.rows);
    pageclear();
    EXPECT_EQ(inked(), "");
}

TEST_P(pagelayout, ClearLeavesEveryWordZero) {
    for (int y = 0; y < g().rows; ++y)
        for (int w = 0; w <= g().lastword; ++w) *pageword(int16_t(y), int16_t(w)) = stamp(y, w);
    pageclear();
    EXPECT_EQ(inked(), "");
    EXPECT_TRUE(pageblank(pagenow(), 0, g().rows - 1));
    // A page drawn after it shows its own ink alone.
    *pageword(1000, 10) = 0x80000000u;
    pageview v = pagenow();
    EXPECT_EQ(inked(), "1000,10 ");
    EXPECT_FALSE(pageblank(v, 990, 1000));
    EXPECT_TRUE(pageblank(v, 1001, g().rows + 50)) << "rows past the page count as blank";
    EXPECT_TRUE(pageblank(v, -30, 999));
}

// A word past a row's last (a glyph's bits beyond the right edge) stays
// with the row, in layouts that give the row a spill word.
TEST_P(pagelayout, SpillWordNeverChangesAnotherRow) {
    if (g().lastword >= g().stride) GTEST_SKIP() << "no spill word: the next row's first word";
    for (int y : {10, 44, 89, g().rows - 1}) *pageword(int16_t(y), g().lastword) = 0xFFFFFFFFu;
    for (int y : {11, 45, 90}) EXPECT_EQ(pagerow(pagenow(), y)[0], 0u) << y;
    pageclear();
    EXPECT_EQ(inked(), "");
}

TEST_P(pagelayout, AccessOutsideThePageReachesNoRow) {
    int16_t rows = g().rows, last = g().lastword;
    struct {
        int16_t y, xw;
    } cases[] = {{-1, 0},       {rows, 0},    {32767, 0},
                 {-32768, 0},   {0, -1},      {0, int16_t(last + 1)},
                 {100, -32768}, {100, 32767}, {int16_t(rows - 1), -1}};
    if (g().refuseoff) {
        for (auto c : cases) {
            testing::internal::CaptureStdout();
            fault f = faultof([c] { pageword(c.y, c.xw); });
            testing::internal::GetCapturedStdout();
            EXPECT_STREQ(f.why(), "rd_bitmap():  Out of range pointer") << c.y << "," << c.xw;
            EXPECT_EQ(f.status, 1) << c.y << "," << c.xw;
        }
        return;
    }
    for (auto c : cases) {
        uint32_t* p = pageword(c.y, c.xw);
        for (int i = 0; i < g().stride; ++i) p[i] = 0xFFFFFFFFu;
    }
    EXPECT_EQ(inked(), "");
    EXPECT_TRUE(pageblank(pagenow(), 0, rows - 1)) << "an access outside marked a row";
}

void nojob() {}

// A page handed to the second thread keeps its rows and marks while the
// next is drawn in the other page; the drawing turns back to it two pages
// on, and then finds it clear.
TEST_P(pagelayout, APagePrintedBehindKeepsItsRows) {
    *pageword(100, 1) = 0x1u;
    pageview first = pagenow();
    behindpage(nojob);
    pageclear();
    pageview second = pagenow();
    ASSERT_NE(second.rows, first.rows) << "the page in flight was drawn into";
    EXPECT_EQ(pagerow(first, 100)[1], 0x1u);
    EXPECT_TRUE(first.drawn[100]);
    *pageword(200, 2) = 0x2u;
    EXPECT_EQ(pagerow(first, 200)[2], 0u);
    EXPECT_FALSE(waitpage());
    behindpage(nojob);
    pageclear();
    EXPECT_EQ(pagenow().rows, first.rows);
    EXPECT_EQ(inked(), "");
    EXPECT_EQ(pagerow(second, 200)[2], 0x2u);
    // A second clear of the same page does not turn again.
    pageclear();
    EXPECT_EQ(pagenow().rows, first.rows);
}

INSTANTIATE_TEST_SUITE_P(each, pagelayout, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<layout>& i) {
                             return std::string(i.param.name);
                         });

}   // namespace
