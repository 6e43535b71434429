// The in-memory page bitmap: allocation once per run, clearing, addressing,
// and the announcement made per DVI file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/toshiba/membitmap.h"
#include "core/base/dvistate.h"
#include "core/device/backend.h"
#include "core/front/switches.h"

namespace {

// The rows never move: an address handed out stays good for later files.
TEST(MemBitmap, RowsStayWhereTheyAreForLaterFiles) {
    getbmap();
    uint32_t* first = rd_bitmap(700, 3);
    getbmap();
    clearbmap();
    EXPECT_EQ(rd_bitmap(700, 3), first) << "the rows moved";
}

TEST(MemBitmap, AddressesFollowRowAndWord) {
    getbmap();
    struct {
        int16_t y, xw;
    } cases[] = {{0, 0}, {0, 39}, {1619, 0}, {1619, 39}, {810, 17}};
    for (auto c : cases) EXPECT_EQ(rd_bitmap(c.y, c.xw), tshrow(c.y) + c.xw) << c.y << "," << c.xw;
    // The words from xw to the row's end lie behind the address.
    *rd_bitmap(5, 0) = 0;
    rd_bitmap(5, 38)[1] = 0x1u;
    EXPECT_EQ(tshrow(5)[39], 0x1u);
    tshrow(5)[39] = 0;
}

TEST(MemBitmap, AddressesOutsideThePageNeverReachARow) {
    getbmap();
    clearbmap();
    struct {
        int16_t y, xw;
    } cases[] = {{-1, 0}, {TSHROWS, 0}, {0, -1}, {0, 40}, {-32768, 0}, {32767, 39}};
    for (auto c : cases) {
        uint32_t* q = rd_bitmap(c.y, c.xw);
        for (int w = 0; w < TSHWORDS; w++) q[w] = 0xFFFFFFFFu;
    }
    for (int r = 0; r < TSHROWS; r++)
        for (int w = 0; w < TSHWORDS; w++)
            ASSERT_EQ(tshrow(r)[w], 0u) << "stray write reached row " << r << " word " << w;
}

TEST(MemBitmap, ClearLeavesEveryWordZero) {
    getbmap();
    for (int r = 0; r < TSHROWS; r += 7)
        for (int w = 0; w < TSHWORDS; w++) *rd_bitmap(r, w) = 0x80000001u ^ uint32_t(r * 40 + w);
    *rd_bitmap(TSHROWS - 1, 39) = 1;
    *rd_bitmap(0, 0) = 0x80000000u;
    clearbmap();
    for (int r = 0; r < TSHROWS; r++)
        for (int w = 0; w < TSHWORDS; w++)
            ASSERT_EQ(tshrow(r)[w], 0u) << "row " << r << " word " << w;
}

TEST(MemBitmap, SetupAnnouncesRunLengthOnlyWhenAskedAndNotQuiet) {
    struct {
        bool rle, quiet;
        const char* said;
    } cases[] = {
        {false, false, ""},
        {true, false, "[Run-length encoding of output file]\r\n"},
        {true, true, ""},
        {false, true, ""},
    };
    for (auto c : cases) {
        sw.rleout = c.rle;
        sw.quiet = c.quiet;
        testing::internal::CaptureStderr();
        devsetup();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said)
            << "rle " << c.rle << " quiet " << c.quiet;
    }
    sw.rleout = false;
    sw.quiet = false;
}

}   // namespace

namespace {

// devclean ends the process with the status it is given, after closing the
// output file (checked from an exit handler, which runs after devclean's
// own work), so what was still buffered reaches the file.
TEST(MemBitmapDeathTest, CleanUpClosesTheOutputAndExitsWithTheStatus) {
    testing::FLAGS_gtest_death_test_style = "fast";   // the child runs only the statement
    std::string path = testing::TempDir() + "tsh_devclean.tos";
    for (int status : {0, 1}) {
        std::remove(path.c_str());
        EXPECT_EXIT(
            {
                dv.outstream = std::fopen(path.c_str(), "wb");
                if (dv.outstream == nullptr) std::_Exit(7);
                std::fputs("buffered page", dv.outstream);
                std::atexit([] {
                    if (dv.outstream != nullptr) std::_Exit(9);
                });
                devclean(int16_t(status));
            },
            testing::ExitedWithCode(status), "");
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[32] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buf, n), "buffered page") << "status " << status;
    }
    std::remove(path.c_str());
}

}   // namespace
