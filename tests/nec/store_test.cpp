// The block-cached page bitmap: what reaches "bmap.tmp" and when, what comes
// back, and that nothing outside the page or past a row's end does harm. The
// moving window is tested with the cache narrowed to four buffers; the
// resident page (the default) against it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "tests/nec/necfixture.h"
#include "tests/support/runprog.h"

namespace {

// The cache narrowed to four buffers, so that blocks move through the file.
struct necstore : necfixture {
    void SetUp() override {
        nb.nbufs = NARROWBUFS;
        necfixture::SetUp();
    }
    void TearDown() override {
        necfixture::TearDown();
        nb.nbufs = NBLOCKS;
    }
};

// What holds for the moving window and the resident page alike.
struct necstoreeither : necfixture, ::testing::WithParamInterface<int> {
    void SetUp() override {
        nb.nbufs = GetParam();
        necfixture::SetUp();
    }
    void TearDown() override {
        necfixture::TearDown();
        nb.nbufs = NBLOCKS;
    }
};

const std::vector<uint32_t> zerorow(ROWW, 0);

off_t filesize() {
    struct stat st;
    return stat("bmap.tmp", &st) == 0 ? st.st_size : -1;
}

uint32_t fileword(const std::string& bytes, size_t at) {
    auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// A word that tells its row and column apart from every other one.
uint32_t stamp(int row, int word) { return uint32_t(row) * 131u + uint32_t(word) * 7u + 1u; }

TEST_F(necstore, bottom_blocks_are_served_without_file_transfer) {
    getbmap();
    EXPECT_EQ(filesize(), 0);
    for (int y = 0; y < 180; ++y) *rd_bitmap(int16_t(y), 5) = stamp(y, 5);
    EXPECT_EQ(filesize(), 0);
    for (int i = 0; i < NARROWBUFS; ++i) EXPECT_EQ(nb.blkowner[i], i);
}

TEST_F(necstore, first_load_after_clear_writes_block3_and_fills_zeros) {
    getbmap();
    *rd_bitmap(179, 0) = 0x12345678;   // last row of block 3
    uint32_t* p = rd_bitmap(180, 0);   // block 4 replaces buffer 3
    EXPECT_EQ(*p, 0u);
    EXPECT_EQ(nb.blknext, 0);
    EXPECT_EQ(nb.blkowner[3], 4);
    EXPECT_EQ(nb.blkzero[3], 0);
    ASSERT_EQ(filesize(), 4 * BLKBYTES);
    std::string f = readfile(dir + "/bmap.tmp");
    EXPECT_EQ(fileword(f, 3 * BLKBYTES + 360 * 44), 0x12345678u);
}

TEST_F(necstore, loads_go_first_in_first_out_and_write_back) {
    getbmap();
    const int order[] = {3, 0, 1, 2, 3};
    for (int k = 0; k < 5; ++k) {
        int c = 4 + k;
        for (int r = 0; r < BLKROWS; ++r) {
            int y = c * BLKROWS + r;
            for (int w = 0; w < ROWW; w += 11) *rd_bitmap(int16_t(y), int16_t(w)) |= stamp(y, w);
        }
        EXPECT_EQ(nb.blkowner[order[k]], c) << "load " << k;
        EXPECT_EQ(nb.blkaddr[c], nb.blkbuf[order[k]]);
    }
    EXPECT_EQ(nb.blkaddr[4], nullptr);
    EXPECT_EQ(nb.blkzero[4], 0);
    // Block 4 was written back to its slot when block 8 took its buffer.
    std::string f = readfile(dir + "/bmap.tmp");
    ASSERT_GE(f.size(), size_t(5 * BLKBYTES));
    for (int r = 0; r < BLKROWS; ++r)
        EXPECT_EQ(fileword(f, 4 * BLKBYTES + 360 * r + 4 * 22), stamp(180 + r, 22));
    // and comes back from there with every pixel drawn before.
    for (int r = 0; r < BLKROWS; ++r) {
        int y = 180 + r;
        for (int w = 0; w < ROWW; ++w)
            ASSERT_EQ(*rd_bitmap(int16_t(y), int16_t(w)), w % 11 == 0 ? stamp(y, w) : 0u)
                << "row " << y << " word " << w;
    }
    EXPECT_EQ(nb.blkowner[0], 4);
}

// Rows drawn in a scattered order, so that blocks travel to the file and back
// many times; then flushbmap and every row read for printing.
TEST_F(necstore, flush_then_print_rows_return_exactly_what_was_drawn) {
    getbmap();
    pagemodel model = blankpage();
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int n = 0; n < 6000; ++n) {
        int y = int(next() % 1500) + 400 * (n % 2 == 0);   // leave some blocks untouched
        if (y >= NROWS) continue;
        int w = int(next() % ROWW);
        uint32_t bits = next() | 1u;
        *rd_bitmap(int16_t(y), int16_t(w)) |= bits;
        model[size_t(y)][size_t(w)] |= bits;
        if (w == ROWW - 1) rd_bitmap(int16_t(y), int16_t(ROWW))[0] = 0xFFFFFFFFu;   // spill word
    }
    flushbmap();
    for (int c = 0; c < NBLOCKS; ++c) EXPECT_EQ(nb.blkaddr[c], nullptr);
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], model[size_t(y)]) << "row " << y;
    // The file holds each written block's rows at 360 bytes apiece.
    std::string f = readfile(dir + "/bmap.tmp");
    for (int c = 0; c < NBLOCKS; ++c) {
        if (nb.blkzero[c]) continue;
        for (int r = 0; r < BLKROWS; ++r)
            for (int w = 0; w < ROWW; ++w)
                ASSERT_EQ(fileword(f, size_t(c) * BLKBYTES + 360 * r + 4 * w),
                          model[size_t(c * BLKROWS + r)][size_t(w)])
                    << "block " << c << " row " << r << " word " << w;
    }
}

// Ink in a few blocks only: reading for printing passes through never
// written blocks too, and neither kind may reach the file again.
TEST_F(necstore, printing_leaves_the_file_alone) {
    getbmap();
    const int inked[] = {2, 9, 10, 30, 43};
    for (int c : inked)
        for (int y = c * BLKROWS; y < (c + 1) * BLKROWS; y += 7) setpixel(y, y % 2880);
    flushbmap();
    std::string before = readfile(dir + "/bmap.tmp");
    int16_t zero[NBLOCKS];
    std::memcpy(zero, nb.blkzero, sizeof zero);
    pagemodel a = readstore();
    pagemodel b = readstore();
    EXPECT_TRUE(readfile(dir + "/bmap.tmp") == before);
    EXPECT_EQ(std::memcmp(zero, nb.blkzero, sizeof zero), 0);
    EXPECT_EQ(a, b);
}

// A new page must not show the ink that the last page left in the file.
TEST_P(necstoreeither, clear_forgets_the_previous_page) {
    getbmap();
    for (int y = 0; y < NROWS; ++y)
        for (int w = 0; w < ROWW; ++w) *rd_bitmap(int16_t(y), int16_t(w)) = 0xFFFFFFFFu;
    flushbmap();
    clearbmap();
    setpixel(1000, 100);
    flushbmap();
    pagemodel want = blankpage();
    setpixel(want, 1000, 100);
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], want[size_t(y)]) << "row " << y;
}

// Word 90 takes the bits a glyph pushes past the right edge: it is kept with
// the row's block but never becomes part of a row.
TEST_F(necstore, spill_word_never_changes_another_row) {
    getbmap();
    const int rows[] = {10, 44, 89, 1979};
    for (int y : rows) *rd_bitmap(int16_t(y), ROWW) = 0xFFFFFFFFu;
    EXPECT_EQ(*rd_bitmap(45, 0), 0u);
    EXPECT_EQ(*rd_bitmap(11, 0), 0u);
    // Evict block 0 (loads go to buffers 3, then 0) and bring it back.
    rd_bitmap(180, 0);
    rd_bitmap(225, 0);
    EXPECT_EQ(nb.blkaddr[0], nullptr);
    EXPECT_EQ(*rd_bitmap(44, ROWW), 0xFFFFFFFFu);
    EXPECT_EQ(*rd_bitmap(10, ROWW), 0xFFFFFFFFu);
    flushbmap();
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], zerorow) << "row " << y;
}

TEST_P(necstoreeither, accesses_outside_the_page_touch_no_row) {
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
    flushbmap();
    pagemodel got = readstore();
    for (int y = NROWS - 1; y >= 0; --y) ASSERT_EQ(got[size_t(y)], zerorow) << "row " << y;
}

TEST_P(necstoreeither, second_document_reuses_file_and_buffers) {
    devsetup();
    struct stat first;
    ASSERT_EQ(stat("bmap.tmp", &first), 0);
    uint32_t* bufs[NBLOCKS];
    std::memcpy(bufs, nb.blkbuf, sizeof bufs);
    uint32_t* page = nb.page;
    int fd = nb.bmapfd;
    setpixel(1500, 7);
    devsetup();
    struct stat second;
    ASSERT_EQ(stat("bmap.tmp", &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(nb.bmapfd, fd);
    for (int i = 0; i < NBLOCKS; ++i) EXPECT_EQ(nb.blkbuf[i], bufs[i]);
    EXPECT_EQ(nb.page, page);
    EXPECT_EQ(*rd_bitmap(1500, 0), 0x80000000u >> 7);
}

INSTANTIATE_TEST_SUITE_P(cache, necstoreeither, ::testing::Values(NARROWBUFS, NBLOCKS),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == NBLOCKS ? std::string("resident")
                                                       : "buffers" + std::to_string(i.param);
                         });

TEST_F(necstore, close_removes_the_file_made) {
    getbmap();
    ASSERT_TRUE(fileexists(dir + "/bmap.tmp"));
    closebmap();
    EXPECT_FALSE(fileexists(dir + "/bmap.tmp"));
}

// A planted link is never followed, not even to a device: the run stops
// and neither the link nor what it names is touched.
TEST_F(necstore, symbolic_link_is_refused_and_left) {
    ASSERT_EQ(symlink("/dev/null", "bmap.tmp"), 0);
    EXPECT_EXIT(getbmap(), ::testing::ExitedWithCode(1),
                "getbmap\\(\\):  Temporary file \\[bmap.tmp\\] is a symbolic link--not followed");
    struct stat st;
    ASSERT_EQ(lstat("bmap.tmp", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

void limitfile(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &rl);
}

using necstoredeath = necstore;

TEST_F(necstoredeath, write_back_that_cannot_grow_the_file_is_fatal) {
    getbmap();
    // Block 3 is drawn into, so block 4 must write it back, at 49152.
    EXPECT_EXIT(
        {
            limitfile(2 * BLKBYTES);
            *rd_bitmap(179, 0) = 1;
            rd_bitmap(180, 0);
        },
        ::testing::ExitedWithCode(1),
        "rd_bitmap\\(\\):  Cannot write temporary file \\[bmap.tmp\\]");
    EXPECT_FALSE(fileexists(dir + "/bmap.tmp"));   // removed on the way out
}

TEST_F(necstoredeath, flush_that_cannot_write_is_fatal) {
    getbmap();
    EXPECT_EXIT(
        {
            limitfile(4096);
            *rd_bitmap(0, 0) = 1;
            flushbmap();
        },
        ::testing::ExitedWithCode(1),
        "flushbmap\\(\\):  Cannot write temporary file \\[bmap.tmp\\]");
}

TEST_F(necstoredeath, short_read_of_a_written_block_is_fatal) {
    getbmap();
    // Block 4 goes to the file, then blocks 0 to 3 come back, so that the
    // next load writes back below block 4's slot and does not refill it.
    const int visits[] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
    for (int c : visits) rd_bitmap(int16_t(c * BLKROWS), 0);
    ASSERT_EQ(nb.blkaddr[4], nullptr);
    ASSERT_EQ(nb.blkzero[4], 0);
    ASSERT_EQ(nb.blkowner[nb.blknext], 0);
    EXPECT_EXIT(
        {
            ftruncate(nb.bmapfd, 4 * BLKBYTES + 100);
            rd_bitmap(180, 0);
        },
        ::testing::ExitedWithCode(1),
        "rd_bitmap\\(\\):  Cannot read temporary file \\[bmap.tmp\\]");
    flushbmap();
    EXPECT_EXIT(
        {
            ftruncate(nb.bmapfd, 0);
            rd_prtrow(0, 0);
        },
        ::testing::ExitedWithCode(1),
        "rd_prtrow\\(\\):  Cannot read temporary file \\[bmap.tmp\\]");
}

// The default cache: the whole page resident.
using necresident = necfixture;

// Every word of every row drawn, the page printed and cleared, twice:
// "bmap.tmp" stays empty throughout, and the clear leaves no ink behind,
// not even in the spill words.
TEST_F(necresident, pages_move_no_byte_through_the_file) {
    devsetup();
    ASSERT_NE(nb.page, nullptr);
    for (int page = 0; page < 2; ++page) {
        for (int y = 0; y < NROWS; ++y)
            for (int w = 0; w <= ROWW; ++w) *rd_bitmap(int16_t(y), int16_t(w)) = stamp(y, w);
        flushbmap();
        EXPECT_EQ(filesize(), 0);
        printnow();
        EXPECT_EQ(filesize(), 0);
        clearbmap();
        EXPECT_EQ(readstore(), blankpage());
        for (int y = 0; y < NROWS; ++y) ASSERT_EQ(*rd_prtrow(int16_t(y), ROWW), 0u) << "row " << y;
    }
    EXPECT_EQ(filesize(), 0);
}

// Three pages, each cleared before the next: scattered runs, spill words and
// accesses outside the page; then a few dots; then nothing.
void drawthreepages() {
    uint32_t seed = 4242;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int(seed >> 9);
    };
    for (int page = 0; page < 3; ++page) {
        clearbmap();
        int runs = page == 0 ? 3000 : page == 1 ? 40 : 0;
        for (int n = 0; n < runs; ++n) {
            int row = next() % NROWS, col = next() % 2880, len = 1 + next() % 90;
            for (int c = col; c < col + len && c < 2880; ++c) setpixel(row, c);
            if (n % 50 == 0) *rd_bitmap(int16_t(row), ROWW) = 0xFFFFFFFFu;
            if (n % 70 == 0) *rd_bitmap(int16_t(NROWS + n % 9), int16_t(n % ROWW)) = 0xFFFFFFFFu;
        }
        printnow();
    }
}

// The resident page must print exactly what the moving window prints, page
// after page, at both resolutions; with four buffers and with two, the
// fewest a band's two blocks need.
TEST_F(necresident, prints_what_the_moving_window_prints) {
    for (bool hires : {true, false}) {
        SCOPED_TRACE(hires ? "360 dpi" : "180 dpi");
        const int caches[] = {NBLOCKS, NARROWBUFS, 2};
        std::string streams[3];
        for (int k = 0; k < 3; ++k) {
            TearDown();
            nb.nbufs = caches[k];
            SetUp();
            sw.hires = hires;
            devsetup();
            drawthreepages();
            streams[k] = readfile(sink);
        }
        nb.nbufs = NBLOCKS;
        EXPECT_EQ(necdecode(streams[0]).pages.size(), 3u);
        for (int k = 1; k < 3; ++k)
            EXPECT_TRUE(streams[k] == streams[0])
                << caches[k] << " buffers: sizes " << streams[k].size() << " and "
                << streams[0].size();
    }
}

}   // namespace
