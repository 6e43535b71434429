// The temporary-file bitmap: the file's size and byte layout, the 100-row
// window and its moves, the whole-page window that keeps pages out of the
// file, clearing, the range test, and the run's clean-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "backends/epson/bitmapfile.h"
#include "core/device/backend.h"
#include "core/front/switches.h"
#include "tests/epson/epsfix.h"
#include "tests/support/runprog.h"

namespace {

TEST(BitmapFile, MadeOnceAsTwentyFiveZeroBlocks) {
    std::string path = storeup(WINROWS);
    uint32_t* buf = bm.bmapbuf;
    int fd = bm.bmapfd;
    getbmap();   // a second document reuses the window and the file
    EXPECT_EQ(bm.bmapbuf, buf);
    EXPECT_EQ(bm.bmapfd, fd);
    EXPECT_EQ(bm.bmapname, path);
    setpixel(100, 5);
    rd_bitmap(2000, 0);   // the window moves: row 100 reaches the file
    clearbmap();
    std::string file = filebytes();
    ASSERT_EQ(file.size(), 600000u);
    EXPECT_EQ(file.find_first_not_of('\0'), std::string::npos);
    EXPECT_FALSE(getpixel(100, 5));
}

TEST(BitmapFile, WordsReachTheFileLittleEndianAtTheirRow) {
    storeup(WINROWS);
    clearbmap();
    struct {
        int16_t row, word;
        uint32_t value;
    } cases[] = {
        {0, 0, 0x80000001u},
        {5, 59, 0x12345678u},
        {1234, 17, 0xA5000000u},
        {2376, 0, 0x000000FFu},
    };
    for (auto c : cases) *rd_bitmap(c.row, c.word) = c.value;
    rd_bitmap(1000, 0);   // moves the window away from row 2376 and writes it back
    rd_bitmap(10, 0);     // and from row 1234
    rd_bitmap(2000, 0);   // and from rows 0 and 5
    std::string file = filebytes();
    for (auto c : cases) {
        size_t at = 240u * c.row + 4u * c.word;
        std::string want = bytes({int(c.value & 0xFF), int(c.value >> 8 & 0xFF),
                                  int(c.value >> 16 & 0xFF), int(c.value >> 24)});
        EXPECT_EQ(hex(file.substr(at, 4)), hex(want)) << "row " << c.row << " word " << c.word;
    }
    clearbmap();
}

TEST(BitmapFile, WindowPlacesTheRowThirtyAboveItsBottom) {
    storeup(WINROWS);
    struct {
        int16_t row;
        int16_t first;
    } cases[] = {
        {0, 0}, {29, 0}, {30, 0}, {31, 1}, {1000, 970}, {2375, 2345}, {2376, 2346},
    };
    for (auto c : cases) {
        clearbmap();
        uint32_t* q = rd_bitmap(c.row, 3);
        EXPECT_EQ(bm.blkrow, c.first) << "row " << c.row;
        EXPECT_EQ(bm.blklo, c.first) << "row " << c.row;
        EXPECT_EQ(bm.blkhi, c.first + 99) << "row " << c.row;
        EXPECT_EQ(q, bm.bmapbuf + 60 * (c.row - c.first) + 3) << "row " << c.row;
    }
}

TEST(BitmapFile, HundredRowsServedFromTheWindowThenItMoves) {
    storeup(WINROWS);
    clearbmap();
    rd_bitmap(530, 0);
    ASSERT_EQ(bm.blkrow, 500);
    for (int16_t row = 500; row <= 599; row++) {
        *rd_bitmap(row, 0) = (uint32_t)row;
        ASSERT_EQ(bm.blkrow, 500) << "row " << row << " moved the window";
    }
    // A row just above or below the window brings in a new one: the old
    // rows went to the file and come back from it.
    struct {
        int16_t row;
        int16_t first;
    } moves[] = {{600, 570}, {499, 469}, {700, 670}};
    for (auto m : moves) {
        rd_bitmap(m.row, 0);
        EXPECT_EQ(bm.blkrow, m.first) << "row " << m.row;
    }
    for (int16_t row = 599; row >= 500; row--)
        ASSERT_EQ(*rd_bitmap(row, 0), (uint32_t)row) << "row " << row;
    clearbmap();
}

TEST(BitmapFile, RuleDrawnUpwardKeepsEveryRow) {
    storeup(WINROWS);
    clearbmap();
    // As a rule is filled: rows from the lowest up, two words a row.
    for (int16_t row = 1000; row < 1300; row++) {
        rd_bitmap(row, 1)[0] |= 0x0000000Fu;
        rd_bitmap(row, 2)[0] |= 0xF0000000u;
    }
    for (int16_t row = 1299; row >= 1000; row--) {
        const uint32_t* q = rd_bitmap(row, 1);
        ASSERT_EQ(q[0], 0x0000000Fu) << "row " << row;
        ASSERT_EQ(q[1], 0xF0000000u) << "row " << row;
    }
    EXPECT_EQ(*rd_bitmap(999, 1), 0u);
    EXPECT_EQ(*rd_bitmap(1300, 1), 0u);
    clearbmap();
}

TEST(BitmapFile, WordSixtyIsTheNextRowOrSlack) {
    storeup(WINROWS);
    clearbmap();
    // Row 0's word 60 is row 1's word 0 while both are in the window.
    *rd_bitmap(0, 60) = 0x40000000u;
    EXPECT_EQ(*rd_bitmap(1, 0), 0x40000000u);
    // Behind the window's last row it is slack, which never reaches the file.
    ASSERT_EQ(bm.blkhi, 99);
    *rd_bitmap(99, 60) = 0xFFFFFFFFu;
    EXPECT_EQ(*rd_bitmap(100, 0), 0u);
    EXPECT_EQ(*rd_bitmap(1, 0), 0x40000000u);
    clearbmap();
}

// A page of pseudo-random words over every addressable row, word 60
// included, the same for the same seed.
uint32_t stamp(int row, int word, uint32_t seed) {
    uint32_t x = (uint32_t)row * 2654435761u ^ (uint32_t)word * 40503u ^ seed;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    return x ^ (x >> 15);
}

void drawstamps(uint32_t seed) {
    for (int16_t row = 0; row <= TOPROW; row++)
        for (int16_t w = 0; w < ROWWORDS; w += 7) *rd_bitmap(row, w) |= stamp(row, w, seed);
}

// Every word of rows 0 to TOPROW, word 60 of the top row too.
std::vector<uint32_t> pagewords() {
    std::vector<uint32_t> v;
    for (int16_t row = 0; row <= TOPROW; row++)
        for (int16_t w = 0; w < ROWWORDS; w++) v.push_back(*rd_bitmap(row, w));
    v.push_back(*rd_bitmap(TOPROW, ROWWORDS));
    return v;
}

// Drawn and printed through either window, or drawn through one and
// printed through the other (the rows then reach the page through the file).
TEST(BitmapFileWhole, AWholePageEqualsTheSamePageThroughTheNarrowWindow) {
    struct {
        int draw, print;
    } ways[] = {{FILEROWS, FILEROWS}, {WINROWS, WINROWS}, {WINROWS, FILEROWS}, {FILEROWS, WINROWS}};
    std::string pages[4], sparse[4];
    std::vector<uint32_t> words[4];
    for (int i = 0; i < 4; i++) {
        storeup(ways[i].draw);
        clearbmap();
        drawstamps(7);
        *rd_bitmap(TOPROW, ROWWORDS) = 0x01020304u;   // reaches the file's row 2377
        setwindow(ways[i].print);
        pages[i] = printpage();
        words[i] = pagewords();
        // Ink in two places only, with blank bands around and between them.
        storeup(ways[i].draw);
        clearbmap();
        *rd_bitmap(2000, 3) = 0x00F0000Fu;
        *rd_bitmap(150, 59) = 0x80000001u;
        setwindow(ways[i].print);
        sparse[i] = printpage();
        clearbmap();
    }
    for (int i = 1; i < 4; i++) {
        EXPECT_EQ(words[i], words[0]) << "way " << i;
        EXPECT_TRUE(pages[i] == pages[0]) << "way " << i;
        EXPECT_EQ(hex(sparse[i], 400), hex(sparse[0], 400)) << "way " << i;
    }
    EXPECT_EQ(words[0].back(), 0x01020304u);
}

TEST(BitmapFileWhole, ClearLeavesEveryRowBlankAgain) {
    storeup(FILEROWS);
    clearbmap();
    std::vector<uint32_t> blank = pagewords();
    ASSERT_EQ(blank, std::vector<uint32_t>(blank.size(), 0u));
    struct {
        const char* what;
        void (*draw)();
    } cases[] = {
        {"every row", [] { drawstamps(3); }},
        {"row 0 only", [] { *rd_bitmap(0, 0) = 1; }},
        {"the top row's word 60", [] { *rd_bitmap(TOPROW, ROWWORDS) = 1; }},
        {"two rows far apart", [] { *rd_bitmap(5, 9) = *rd_bitmap(2300, 59) = 0xFFu; }},
        {"nothing", [] {}},
    };
    for (auto& c : cases) {
        c.draw();
        clearbmap();
        EXPECT_EQ(pagewords(), blank) << c.what;
    }
}

// Drawn through the whole-page window, then the narrow one, then the whole
// page again: each change keeps every row drawn, through the file.
TEST(BitmapFileWhole, WindowChangesKeepTheRowsDrawn) {
    storeup(FILEROWS);
    clearbmap();
    for (int16_t row = 0; row <= TOPROW; row += 2) *rd_bitmap(row, 1) = stamp(row, 1, 9);
    setwindow(WINROWS);
    for (int16_t row = 1; row <= TOPROW; row += 2) *rd_bitmap(row, 2) = stamp(row, 2, 9);
    setwindow(FILEROWS);
    for (int16_t row = 0; row <= TOPROW; row++) {
        const uint32_t* q = rd_bitmap(row, 0);
        ASSERT_EQ(q[1], row % 2 ? 0u : stamp(row, 1, 9)) << "row " << row;
        ASSERT_EQ(q[2], row % 2 ? stamp(row, 2, 9) : 0u) << "row " << row;
    }
    clearbmap();
    EXPECT_EQ(*rd_bitmap(100, 1), 0u);
    EXPECT_EQ(filebytes().find_first_not_of('\0'), std::string::npos);
}

TEST(BitmapFileDeath, RangeTestStopsTheRunXFirst) {
    storeup(WINROWS);
    clearbmap();
    EXPECT_NE(rd_bitmap(2376, 0), nullptr);
    EXPECT_NE(rd_bitmap(0, 60), nullptr);
    std::string child = tempdir() + "/child.tmp";
    struct {
        int16_t row, word;
        const char* said;
    } cases[] = {
        {2377, 0, "Bitmap read out of range X = 0, Y = 2377"},
        {0, 61, "Bitmap read out of range X = 61, Y = 0"},
        {-1, 0, "Bitmap read out of range X = 0, Y = -1"},
        {0, -1, "Bitmap read out of range X = -1, Y = 0"},
        {-32768, 32767, "Bitmap read out of range X = 32767, Y = -32768"},
    };
    for (auto c : cases) {
        std::string pattern =
            std::string("\r\n") + c.said + "\r\n(.|\r|\n)*rd_bitmap\\(\\):  Out of range pointer";
        EXPECT_EXIT(
            {
                dup2(2, 1);   // the range line goes to standard output: show it to the matcher
                freshstore(child.c_str());
                rd_bitmap(c.row, c.word);
            },
            testing::ExitedWithCode(1), pattern)
            << c.said;
    }
}

// Rows are read back only once they went to the file: the first load that
// needs the device's bytes stops the run.
TEST(BitmapFileDeath, ADeviceThatReadsNothingStopsTheFirstLoadFromIt) {
    storeup(WINROWS);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            freshstore("/dev/null");
            setpixel(500, 0);
            rd_bitmap(2000, 0);   // row 500 goes to the device
            rd_bitmap(500, 0);    // and must come back
        },
        testing::ExitedWithCode(1),
        "\r\n<0 bytes read, should be 24000>(.|\r|\n)*rd_bitmap\\(\\):  Cannot read bitmap");
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(BitmapFileDeath, WindowMovesThatTheFileRefuses) {
    storeup(WINROWS);
    std::string child = tempdir() + "/child.tmp";
    // The store's handle is put back open for reading only, or for writing
    // only, once a drawn row is in the file and another in the window: the
    // next move, which must write the one and read the other, fails.
    struct {
        int mode;
        const char* said;
    } cases[] = {
        {O_RDONLY, "FATAL--rd_bitmap\\(\\):  Cannot flush bitmap"},
        {O_WRONLY,
         "\r\n<-1 bytes read, should be 24000>(.|\r|\n)*FATAL--rd_bitmap\\(\\):  Cannot read bitmap"},
    };
    for (auto& c : cases) {
        EXPECT_EXIT(
            {
                dup2(2, 1);
                freshstore(child.c_str());
                setpixel(700, 0);
                setpixel(2000, 0);
                int fd = ::open(child.c_str(), c.mode);
                dup2(fd, bm.bmapfd);
                rd_bitmap(700, 0);
            },
            testing::ExitedWithCode(1), c.said)
            << c.said;
    }
}

// With the whole page in memory the file is neither written nor read
// between the first clear and the end of the run: a handle that can do
// only the one or the other changes nothing.
TEST(BitmapFileDeath, PagesInTheWholeWindowNeverReachTheFile) {
    storeup();
    std::string child = tempdir() + "/whole.tmp";
    for (int mode : {O_RDONLY, O_WRONLY}) {
        EXPECT_EXIT(
            {
                freshstore(child.c_str());
                setwindow(FILEROWS);
                clearbmap();
                int fd = ::open(child.c_str(), mode);
                dup2(fd, bm.bmapfd);
                for (int page = 0; page < 3; page++) {
                    drawstamps((uint32_t)page);
                    printpage();
                    clearbmap();
                }
                std::fputs("[three pages]", stderr);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "\\[three pages\\]")
            << (mode == O_RDONLY ? "read only" : "write only");
    }
}

TEST(BitmapFileDeath, DevcleanRemovesTheFileItMade) {
    storeup(WINROWS);
    std::string other = tempdir() + "/other.tmp";
    EXPECT_EXIT(
        {
            freshstore(other.c_str());
            if (fileexists(other)) std::fputs("[made]", stderr);
            devclean(3);
        },
        testing::ExitedWithCode(3), "\\[made\\]");
    EXPECT_FALSE(fileexists(other));
}

TEST(BitmapFile, SetupAnnouncesRunLengthOnlyWhenAskedAndNotQuiet) {
    storeup(WINROWS);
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
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.rle << c.quiet;
    }
    sw.rleout = sw.quiet = false;
}

}   // namespace
