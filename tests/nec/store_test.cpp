// necdrv's page bitmap: a new page shows nothing of the last, the spill word
// past a row's end and accesses outside the page do no harm, and a second
// document keeps the store.
#include <cstring>

#include "backends/nec/necbitmap.h"
#include "backends/nec/necstate.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "tests/nec/necfixture.h"
#include "tests/support/runprog.h"

namespace {

using necstore = necfixture;

const std::vector<uint32_t> zerorow(ROWW, 0);

// A word that tells its row and column apart from every other one.
uint32_t stamp(int row, int word) { return uint32_t(row) * 131u + uint32_t(word) * 7u + 1u; }

// A new page must not show the ink that the last page left.
TEST_F(necstore, clear_forgets_the_previous_page) {
    getbmap();
    for (int y = 0; y < NROWS; ++y)
        for (int w = 0; w < ROWW; ++w) *rd_bitmap(int16_t(y), int16_t(w)) = 0xFFFFFFFFu;
    clearbmap();
    setpixel(1000, 100);
    pagemodel want = blankpage();
    setpixel(want, 1000, 100);
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], want[size_t(y)]) << "row " << y;
}

// Word 90 takes the bits a glyph pushes past the right edge: it is kept with
// the row but never becomes part of a row.
TEST_F(necstore, spill_word_never_changes_another_row) {
    getbmap();
    const int rows[] = {10, 44, 89, 1979};
    for (int y : rows) *rd_bitmap(int16_t(y), ROWW) = 0xFFFFFFFFu;
    EXPECT_EQ(*rd_bitmap(45, 0), 0u);
    EXPECT_EQ(*rd_bitmap(11, 0), 0u);
    EXPECT_EQ(*rd_bitmap(44, ROWW), 0xFFFFFFFFu);
    EXPECT_EQ(*rd_bitmap(10, ROWW), 0xFFFFFFFFu);
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], zerorow) << "row " << y;
}

TEST_F(necstore, accesses_outside_the_page_touch_no_row) {
    getbmap();
    struct {
        int16_t y, xw;
    } cases[] = {
        {-1, 0}, {1980, 0},     {32767, 0},   {-32768, 0}, {0, -1},
        {0, 91}, {100, -32768}, {100, 32767}, {1979, -1},  {1980, 90},
    };
    for (auto c : cases) {
        uint32_t* p = rd_bitmap(c.y, c.xw);
        int room = (c.xw >= 0 && c.xw <= ROWW) ? ROWW + 1 - c.xw : ROWW + 1;
        for (int i = 0; i < room; ++i) p[i] = 0xFFFFFFFFu;
        const uint32_t* q = rd_prtrow(c.y, c.xw);
        EXPECT_EQ(q[0], 0u) << c.y << "," << c.xw;
    }
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], zerorow) << "row " << y;
}

TEST_F(necstore, second_document_keeps_the_page) {
    devsetup();
    uint32_t* page = nb.page;
    setpixel(1500, 7);
    devsetup();
    EXPECT_EQ(nb.page, page);
    EXPECT_EQ(*rd_bitmap(1500, 0), 0x80000000u >> 7);
}

// Every word of every row drawn, the page printed and cleared, twice: the
// clear leaves no ink behind, not even in the spill words, and the run makes
// no file beside the port.
TEST_F(necstore, clear_leaves_no_ink_and_no_file_is_made) {
    devsetup();
    ASSERT_NE(nb.page, nullptr);
    for (int page = 0; page < 2; ++page) {
        for (int y = 0; y < NROWS; ++y)
            for (int w = 0; w <= ROWW; ++w) *rd_bitmap(int16_t(y), int16_t(w)) = stamp(y, w);
        printnow();
        clearbmap();
        EXPECT_EQ(readstore(), blankpage());
        for (int y = 0; y < NROWS; ++y) ASSERT_EQ(*rd_prtrow(int16_t(y), ROWW), 0u) << "row " << y;
    }
    EXPECT_EQ(listdir(dir), std::vector<std::string>{"printer.out"});
}

}   // namespace
