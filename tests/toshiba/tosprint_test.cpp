// The Toshiba P-1351 stream of one page, printed in-process from a bitmap
// drawn through pageword: golden bytes for the small cases, the decoder for
// whole pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/toshiba/tosdevice.h"
#include "backends/toshiba/tosout.h"
#include "backends/toshiba/tospage.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/dvistate.h"
#include "core/front/switches.h"
#include "core/render/composite.h"
#include "core/render/pagebitmap.h"
#include "tools/decode/tosdecode.h"

using namespace toshiba;

namespace {

const std::string PS = "\033\032I\033G\033L07";
const std::string PE = std::string("\0334\f\033\032I\n") +
                       "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";
const std::string BLANKBAND = "\033;0001@@@@\n";
constexpr int TOP = TSHROWS - 1;                // the top row of the page
const std::string BLACK = "\x7f\x7f\x7f\x7f";   // a column with all 24 dots

// A page's stream: its bands between the page's start and its end.
std::string pagestream(const std::string& bands) { return PS + bands + PE; }

std::string blanks(int columns) { return std::string(4 * size_t(columns), '@'); }

void setdot(int col, int row) {
    *pageword(int16_t(row), int16_t(col / 32)) |= 0x80000000u >> (col % 32);
}

void blackcolumn(int col, int top) {
    for (int j = 0; j < 24; j++) setdot(col, top - j);
}

class TosPrint : public testing::Test {
protected:
    void SetUp() override {
        pagestore(dev().page);
        pageclear();
        sw.rleout = false;
    }
    void TearDown() override {
        sw.rleout = false;
        sw.alldots = false;
    }

    static std::string print(bool rle) {
        sw.rleout = rle;
        FILE* f = std::tmpfile();
        if (f == nullptr) return "tmpfile failed";
        dv.outstream = f;
        prtbmap();
        std::string out;
        std::rewind(f);
        for (int ch; (ch = std::fgetc(f)) != EOF;) out += char(ch);
        std::fclose(f);
        dv.outstream = nullptr;
        return out;
    }
};

// The bitmap as dot lines from the top of the page (line i is row TOP - i).
std::vector<std::string> bitmaplines() {
    std::vector<std::string> lines(TSHROWS, std::string(TOSCOLS, '.'));
    for (int i = 0; i < TSHROWS; i++)
        for (int c = 0; c < TOSCOLS; c++)
            if (pagerow(pagenow(), TSHROWS - 1 - i)[c / 32] & (0x80000000u >> (c % 32)))
                lines[i][c] = '#';
    return lines;
}

TEST_F(TosPrint, EmptyPageIsOneBlankColumn) {
    EXPECT_EQ(print(false), PS + BLANKBAND + PE);
    EXPECT_EQ(print(true), PS + BLANKBAND + PE);
}

// A dot in column 0 of the second band (top row TOP - 24) at band row j. The
// lowest ink decides where the bands stop: from band row 12 on, a blank band
// follows the one with the dot.
TEST_F(TosPrint, DotInColumnZeroTakesItsGroupAndBit) {
    struct {
        int j;
        const char* column;
        bool blankafter;
    } cases[] = {
        {0, "\x60@@@", false}, {5, "\x41@@@", false}, {6, "@\x60@@", false}, {11, "@\x41@@", false},
        {12, "@@\x60@", true}, {17, "@@\x41@", true}, {18, "@@@\x60", true}, {23, "@@@\x41", true},
    };
    for (auto c : cases) {
        pageclear();
        setdot(0, TOP - 24 - c.j);
        std::string want =
            pagestream(BLANKBAND + "\033;0001" + c.column + "\n" + (c.blankafter ? BLANKBAND : ""));
        EXPECT_EQ(print(false), want) << "band row " << c.j;
    }
}

TEST_F(TosPrint, DotInTopRowIsPrintedInTheOnlyBand) {
    setdot(0, TOP);
    EXPECT_EQ(print(false), PS + "\033;0001\x60@@@\n" + PE);
    pageclear();
    setdot(3, TOP);
    EXPECT_EQ(print(false), PS + "\033;0004" + blanks(3) + "\x60@@@\n" + PE);
}

TEST_F(TosPrint, NeighbouringDotsInOnePinAlternate) {
    for (int c = 10; c <= 12; c++) setdot(c, TOP - 9);   // band row 9: group 1, bit 0x04
    const std::string dot = "@\x44@@";
    EXPECT_EQ(print(false), PS + "\033;0013" + blanks(10) + dot + blanks(1) + dot + "\n" + PE);
    // With -r the leading 10 blank columns become a skip of 9.
    EXPECT_EQ(print(true),
              PS + "\033H@@I" + "\033;0004" + blanks(1) + dot + blanks(1) + dot + "\n" + PE);
    // A fourth dot falls on the gap after the third: still only 10 and 12.
    setdot(13, TOP - 9);
    EXPECT_EQ(print(false),
              PS + "\033;0014" + blanks(10) + dot + blanks(1) + dot + blanks(1) + "\n" + PE);
}

TEST_F(TosPrint, FilterWorksPerPinNotPerColumn) {
    setdot(20, TOP - 1);   // band row 1, bit 0x10 of group 0
    setdot(21, TOP - 2);   // band row 2, bit 0x08: another pin, kept
    setdot(21, TOP - 1);   // same pin as column 20: dropped
    EXPECT_EQ(print(false), PS + "\033;0022" + blanks(20) + "\x50@@@" + "\x48@@@" + "\n" + PE);
}

// A column black in all 24 rows of the top band reaches row TOP - 23 (12 mod 24), so a blank band always follows it.
TEST_F(TosPrint, RunLengthOfBlackColumnsAtBothEdges) {
    blackcolumn(0, TOP);
    blackcolumn(1279, TOP);
    // 1278 = 4 x 256 + 15 x 16 + 14
    EXPECT_EQ(print(true),
              PS + "\033;0001" + BLACK + "\033HDON" + "\033;0001" + BLACK + "\n" + BLANKBAND + PE);
    EXPECT_EQ(print(false),
              PS + "\033;1280" + BLACK + blanks(1278) + BLACK + "\n" + BLANKBAND + PE);
}

TEST_F(TosPrint, RunLengthSkipsWholeGroupsOfThreeColumns) {
    struct {
        int gap;
        std::string band;
    } cases[] = {
        {2, "\033;0004" + BLACK + blanks(2) + BLACK},
        {3, "\033;0001" + BLACK + "\033H@@C" + "\033;0001" + BLACK},
        {5, "\033;0001" + BLACK + "\033H@@C" + "\033;0003" + blanks(2) + BLACK},
        {6, "\033;0001" + BLACK + "\033H@@F" + "\033;0001" + BLACK},
        {11, "\033;0001" + BLACK + "\033H@@I" + "\033;0003" + blanks(2) + BLACK},
        {1275, "\033;0001" + BLACK + "\033HDOK" + "\033;0001" + BLACK},
    };
    for (auto& c : cases) {
        pageclear();
        blackcolumn(0, TOP);
        blackcolumn(c.gap + 1, TOP);
        EXPECT_EQ(print(true), pagestream(c.band + "\n" + BLANKBAND)) << "gap of " << c.gap;
    }
}

// A blank run that starts inside a column counts from the next column.
TEST_F(TosPrint, RunLengthStartsAtAColumnBoundary) {
    setdot(0, TOP);   // column 0: 60 40 40 40, the run begins at its byte 1
    blackcolumn(6, TOP);
    EXPECT_EQ(print(true), PS + "\033;0001\x60@@@" + "\033H@@C" + "\033;0003" + blanks(2) + BLACK +
                               "\n" + BLANKBAND + PE);
    // 12 blank bytes from inside column 0, fewer than 12 from column 1: no skip.
    pageclear();
    setdot(0, TOP);
    setdot(3, TOP - 6);   // column 3: 40 60 40 40
    EXPECT_EQ(print(true), PS + "\033;0004\x60@@@" + blanks(2) + "@\x60@@" + "\n" + PE);
}

TEST_F(TosPrint, InkInRowZeroPrintsTheBandReachingBelowThePage) {
    setdot(0, 0);   // band top 11, band row 11: group 1, bit 0x01
    std::string want = PS;
    for (int b = 0; b < TOSBANDS - 1; b++) want += BLANKBAND;
    want += "\033;0001@\x41@@\n" + PE;
    EXPECT_EQ(print(false), want);
}

// Where the bands stop, by the lowest row with ink.
TEST_F(TosPrint, BandsStopBelowTheLowestInk) {
    struct {
        int row;
        int bands;
    } cases[] = {
        {TOP, 1},
        {TOP - 11, 1},
        {TOP - 12, 2},
        {TOP - 23, 2},
        {TOP - 24, 2},
        {TOP - 35, 2},
        {TOP - 36, 3},
        // The lowest rows of a 9-inch page (360 and up): their bands as they
        // always were; the rows below them take the bands below.
        {384, 67},
        {383, 68},
        {360, 68},
        {359, 69},
        {336, 69},
        {335, 70},
        {48, 81},
        {47, 82},
        {36, 82},
        {35, 82},
        {24, 82},
        {23, 83},
        {12, 83},
        {11, 83},
        {0, 83},
    };
    for (auto c : cases) {
        pageclear();
        setdot(700, c.row);
        tosdoc doc = tosdecode(print(false));
        ASSERT_EQ(doc.error, "") << "row " << c.row;
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[0].bands, c.bands) << "row " << c.row;
        EXPECT_TRUE(doc.pages[0].dot(700, TOP - c.row)) << "row " << c.row;
    }
}

// Rectangles, lone dots and stripes all over the page, edges included.
void scatter() {
    uint32_t seed = 12345;
    auto rnd = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    auto rect = [](int x, int y, int w, int h) {
        for (int r = y; r < y + h && r < TSHROWS; r++)
            for (int c = x; c < x + w && c < TOSCOLS; c++) setdot(c, r);
    };
    rect(0, 0, 1280, 1);
    rect(0, TSHROWS - 1, 1280, 1);
    rect(0, 0, 1, TSHROWS);
    rect(1279, 0, 1, TSHROWS);
    rect(31, 400, 3, 700);
    rect(600, 700, 97, 13);
    for (int k = 0; k < 60; k++) rect(rnd(1280), rnd(TSHROWS), 1 + rnd(90), 1 + rnd(40));
    for (int k = 0; k < 400; k++) setdot(rnd(1280), rnd(TSHROWS));
    for (int c = 100; c < 1200; c += 5) rect(c, 200, 1 + c % 4, 30);
}

// The decoded page is the bitmap less the dots the head cannot fire.
TEST_F(TosPrint, DecodedPageIsTheBitmapLessNeighbouringDots) {
    scatter();
    std::vector<std::string> want = printeddots(bitmaplines());
    std::vector<uint32_t> before(pagerow(pagenow(), 800), pagerow(pagenow(), 800) + TSHWORDS);
    for (bool rle : {false, true}) {
        tosdoc doc = tosdecode(print(rle));
        ASSERT_EQ(doc.error, "") << "rle " << rle;
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[0].bands, TOSBANDS);
        EXPECT_EQ(dotdiff(want, doc.pages[0].lines), "") << "rle " << rle;
    }
    EXPECT_EQ(std::vector<uint32_t>(pagerow(pagenow(), 800), pagerow(pagenow(), 800) + TSHWORDS),
              before)
        << "printing changed the bitmap";
}

// DOTS=all: each band in two passes, even columns, CR, odd columns; the
// dots of both are the bitmap itself, and the printer strikes every one
// (no pass fires a pin in neighbouring columns). The empty band below the
// lowest ink is its LF alone.
TEST_F(TosPrint, AllDotsInTwoPassesAreTheBitmap) {
    scatter();
    std::vector<std::string> want = bitmaplines();
    sw.alldots = true;
    for (bool rle : {false, true}) {
        std::string stream = print(rle);
        for (bool strike : {false, true}) {
            tosreader rd(stream);
            rd.strike = strike;
            tospage pg;
            ASSERT_TRUE(rd.next(pg)) << rd.error;
            EXPECT_EQ(pg.bands, TOSBANDS);
            EXPECT_EQ(dotdiff(want, pg.lines), "") << "rle " << rle << " strike " << strike;
            EXPECT_EQ(pg.count.unstruck, 0) << "rle " << rle;
            EXPECT_EQ(pg.count.passes, 2 * TOSBANDS) << "rle " << rle;
            EXPECT_EQ(pg.count.advances, TOSBANDS) << "rle " << rle;
        }
    }
    pageclear();
    setdot(0, TOP);
    EXPECT_EQ(print(false), PS + "\033;0001\x60@@@\n" + PE);
    setdot(1, TOP);
    EXPECT_EQ(print(false), PS + "\033;0001\x60@@@\r\033;0002@@@@\x60@@@\n" + PE);
    pageclear();
    setdot(1, TOP - 23);
    EXPECT_EQ(print(false), PS + "\033;0002@@@@@@@\x41\n\n" + PE);
    pageclear();
    EXPECT_EQ(print(false), PS + "\n" + PE);
}

// Runs of dots in one pin that start on either side of a word boundary and
// cross one or more of them (every 32 columns, and every 128, where the
// bands are turned into columns in separate pieces), odd and even lengths,
// some right after another: each prints dot, gap, dot from its own first
// column. The pin below has one run across 128.
TEST_F(TosPrint, RunsAcrossWordBoundariesAlternateFromTheirStart) {
    struct {
        int from, len;
    } runs[] = {{30, 3},    {31, 2},  {32, 1},    {63, 66}, {95, 34},  {126, 4},   {127, 5},
                {128, 129}, {254, 3}, {288, 100}, {383, 2}, {500, 12}, {511, 258}, {1150, 130}};
    for (int pin = 0; pin < 24; pin += 5) {
        pageclear();
        for (auto r : runs)
            for (int c = r.from; c < r.from + r.len; c++) setdot(c, TOP - pin);
        for (int c = 101; c < 140; c++) setdot(c, TOP - pin - 1);
        std::vector<std::string> want = printeddots(bitmaplines());
        for (bool rle : {false, true}) {
            tosdoc doc = tosdecode(print(rle));
            ASSERT_EQ(doc.error, "") << "pin " << pin;
            ASSERT_EQ(doc.pages.size(), 1u);
            EXPECT_EQ(dotdiff(want, doc.pages[0].lines), "") << "pin " << pin << " rle " << rle;
        }
    }
}

// Rules drawn the way the interpreter draws them, many cut by an edge: the
// printed page is each rectangle's part inside the 1280 x 1980 page, less
// the neighbouring dots.
TEST_F(TosPrint, RulesDrawnByRulefillPrintAsTheirRectangles) {
    struct {
        int16_t x, y, w, h;
    } rules[] = {
        {0, 0, 1, 1},         {1279, 1979, 1, 1},  {-10, 100, 40, 3},     {1270, 200, 50, 7},
        {30, -5, 5, 10},      {300, 1970, 9, 30},  {-100, -100, 2000, 2}, {500, 700, 1, 400},
        {501, 700, 1, 400},   {640, 12, 100, 1},   {31, 33, 65, 65},      {1000, 1500, 3, 3},
        {-5000, 800, 10, 10}, {2000, 800, 10, 10}, {700, -300, 10, 10},   {700, 1980, 10, 10},
    };
    std::vector<std::string> want(TSHROWS, std::string(TOSCOLS, '.'));
    for (auto r : rules) {
        rulefill(r.x, r.y, r.w, r.h);
        for (int row = std::max<int>(r.y, 0); row < std::min<int>(r.y + r.h, TSHROWS); row++)
            for (int c = std::max<int>(r.x, 0); c < std::min<int>(r.x + r.w, TOSCOLS); c++)
                want[TSHROWS - 1 - row][c] = '#';
    }
    for (bool rle : {false, true}) {
        tosdoc doc = tosdecode(print(rle));
        ASSERT_EQ(doc.error, "");
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(dotdiff(printeddots(want), doc.pages[0].lines), "") << "rle " << rle;
    }
}

// The run-length form is never longer than the plain one by more than its
// headers, and every skip is a multiple of 3 columns.
TEST_F(TosPrint, RunLengthStreamDecodesToTheSameDots) {
    for (int c = 0; c < 1280; c += 37)
        for (int r = TOP; r > TOP - 120; r -= 11) setdot(c + (r % 3), r);
    std::string plain = print(false), rle = print(true);
    tosdoc a = tosdecode(plain), b = tosdecode(rle);
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    ASSERT_EQ(a.pages.size(), 1u);
    ASSERT_EQ(b.pages.size(), 1u);
    EXPECT_EQ(dotdiff(a.pages[0].lines, b.pages[0].lines), "");
    EXPECT_LT(rle.size(), plain.size());
    for (size_t at = rle.find("\033H"); at != std::string::npos; at = rle.find("\033H", at + 1)) {
        int m = 256 * (rle[at + 2] - 0x40) + 16 * (rle[at + 3] - 0x40) + (rle[at + 4] - 0x40);
        EXPECT_EQ(m % 3, 0) << "skip at offset " << at;
    }
}

// A write error other than a full disk lets the page finish, and the error
// stays on the stream for the check when the file is closed, even after a
// later page.
TEST_F(TosPrint, OtherWriteErrorsStayOnTheStream) {
    std::string path = testing::TempDir() + "tsh_readonly.tos";
    FILE* w = std::fopen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    std::fclose(w);
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    dv.outstream = f;
    setdot(5, 1000);
    prtbmap();
    EXPECT_TRUE(std::ferror(f));
    EXPECT_NE(tos.outerrno, 0);
    prtbmap();
    EXPECT_TRUE(std::ferror(f));
    std::fclose(f);
    dv.outstream = nullptr;
    std::remove(path.c_str());
}

}   // namespace

namespace {

// An earlier page whose writes failed for another reason (here into another
// output file) does not hide a full disk: each page is judged by its own
// writes.
TEST(TosPrintDeathTest, FullDiskIsFatalAfterAnEarlierFailure) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::string path = testing::TempDir() + "tsh_readonly2.tos";
    FILE* w = std::fopen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    std::fclose(w);
    EXPECT_EXIT(
        {
            pagestore(dev().page);
            pageclear();
            setdot(5, 1000);
            dv.outstream = std::fopen(path.c_str(), "r");
            if (dv.outstream == nullptr) std::exit(3);
            prtbmap();   // fails with a bad-handle error, not a full disk
            if (tos.outerrno == 0 || tos.outerrno == ENOSPC) std::exit(4);
            std::fclose(dv.outstream);
            dv.outstream = std::fopen("/dev/full", "wb");
            if (dv.outstream == nullptr) std::exit(3);
            prtbmap();
            std::exit(2);
        },
        testing::ExitedWithCode(1), "prtbmap\\(\\): Output error -- disk storage probably full");
    std::remove(path.c_str());
}

// A full disk ends the run once the page is written, with the output-error
// message and exit status 1.
TEST(TosPrintDeathTest, FullDiskIsFatalAfterThePage) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            pagestore(dev().page);
            pageclear();
            for (int c = 0; c < 1280; c += 3) setdot(c, 900);
            dv.outstream = std::fopen("/dev/full", "wb");
            if (dv.outstream == nullptr) std::exit(3);
            prtbmap();
            std::exit(2);
        },
        testing::ExitedWithCode(1), "prtbmap\\(\\): Output error -- disk storage probably full");
}

}   // namespace
