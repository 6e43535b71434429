// necdrv's page through its document hooks: a second document keeps the
// page, and pages printed behind the drawing and cleared leave no ink, not
// even in the spill words, and no file beside the port.
#include "backends/nec/necdevice.h"
#include "backends/nec/necstate.h"
#include "core/render/pagebitmap.h"
#include "tests/nec/necfixture.h"
#include "tests/support/runprog.h"

using namespace nec;

namespace {

using necstore = necfixture;

// A word that tells its row and column apart from every other one.
uint32_t stamp(int row, int word) { return uint32_t(row) * 131u + uint32_t(word) * 7u + 1u; }

TEST_F(necstore, second_document_keeps_the_page) {
    devsetup();
    uint32_t* page = pb.rows;
    setpixel(1500, 7);
    devsetup();
    EXPECT_EQ(pb.rows, page);
    EXPECT_EQ(pagerow(pagenow(), 1500)[0], 0x80000000u >> 7);
}

TEST_F(necstore, clear_leaves_no_ink_and_no_file_is_made) {
    devsetup();
    ASSERT_NE(pb.rows, nullptr);
    for (int page = 0; page < 3; ++page) {
        for (int y = 0; y < NROWS; ++y)
            for (int w = 0; w <= ROWW; ++w) *pageword(int16_t(y), int16_t(w)) = stamp(y, w);
        printnow();
        pageclear();
        EXPECT_EQ(readstore(), blankpage());
        for (int y = 0; y < NROWS; ++y) ASSERT_EQ(pagerow(pagenow(), y)[ROWW], 0u) << "row " << y;
    }
    // Not even the port's file, which takes its name when the port closes.
    EXPECT_EQ(listdir(dir), std::vector<std::string>{});
}

}   // namespace
