// The Epson 9-pin stream of one page: exact bytes for the edge cases of the
// bands, passes, counts and paper advance, and whole pages read back through
// the decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "backends/epson/devhooks.h"
#include "backends/epson/epsprint.h"
#include "core/base/dvistate.h"
#include "core/base/switchstate.h"
#include "core/render/pagebitmap.h"
#include "tests/epson/epsfix.h"
#include "tests/support/runprog.h"
#include "tools/decode/epsdecode.h"

using namespace epson;

namespace {

// What surrounds the graphics of a page: ESC 3 0 in front, ESC 2 and the form feed behind. A page
// without printable ink is these six bytes and nothing else.
const std::string start = bytes({0x1B, 0x33, 0x00});
const std::string end = bytes({0x1B, 0x32, 0x0C});

// ESC J takes its amount as one byte, so n must lie in 0 to 255; larger advances go through feeds.
std::string feed(int n) { return bytes({0x1B, 0x4A, n}); }

// What an owed advance of n/216 inch is sent as.
std::string feeds(int n) {
    std::string s;
    // With >= an advance of exactly 255 is one full piece and no remainder, so no ESC J 0 follows.
    // 2330 gives nine pieces of 255 and then 35.
    for (; n >= 255; n -= 255) s += feed(255);
    return n > 0 ? s + feed(n) : s;
}

// One graphics line: `zeros` blank columns, then `data`, then CR.
std::string line(int zeros, const std::string& data) {
    // The count covers the blank columns too and goes low byte first: 1920 columns are 80 07, 256
    // columns are 00 01.
    int n = zeros + (int)data.size();
    return bytes({0x1B, 0x2A, 0x03, n % 256, n / 256}) + std::string(zeros, '\0') + data + "\r";
}

// Clears before it draws, so a case sees its own pixels alone. The page is left inked afterwards;
// a test that draws by itself has to clear it first.
std::string drawn(const std::vector<std::pair<int, int>>& pixels) {
    storeup();
    pageclear();
    for (auto p : pixels) setpixel((int16_t)p.first, p.second);
    return printpage();
}

// With i = 2375 - row, a dot lies in band i / 24, pass i % 3 and pin (i % 24) / 3, pin 0 being
// 0x80. Row 2352 has i = 23: band 0, pass 2, pin 7, hence an advance of 2 and the byte 01. Row 359
// has i = 2016, the first line of band 84, reached by 7 * 255 + 231.
TEST(EpsPrint, ExactStreams) {
    std::string sevenfull;
    for (int i = 0; i < 7; i++) sevenfull += feed(255);
    struct {
        const char* what;
        std::vector<std::pair<int, int>> pixels;   // (row, column)
        std::string want;
    } cases[] = {
        {"empty page", {}, start + end},
        {"page line 1, column 0", {{2375, 0}}, start + line(0, "\x80") + end},
        {"column 1919 gives count 80 07", {{2375, 1919}}, start + line(1919, "\x80") + end},
        {"last ink in column 255 gives count 00 01",
         {{2375, 255}},
         start + line(255, "\x80") + end},
        {"leading blank columns are sent", {{2375, 5}}, start + line(5, "\x80") + end},
        {"page line 2 is pass 1 after ESC J 1",
         {{2374, 0}},
         start + feed(1) + line(0, "\x80") + end},
        {"page line 3 is pass 2 after ESC J 2",
         {{2373, 0}},
         start + feed(2) + line(0, "\x80") + end},
        {"page line 4 is pass 0, second pin", {{2372, 0}}, start + line(0, "\x40") + end},
        {"page line 24 is pass 2, bottom pin",
         {{2352, 7}},
         start + feed(2) + line(7, "\x01") + end},
        {"page line 25 opens the second band",
         {{2351, 0}},
         start + feed(24) + line(0, "\x80") + end},
        {"page line 2017 after 84 blank bands",
         {{359, 0}},
         start + sevenfull + feed(231) + line(0, "\x80") + end},
        {"page line 2352 is the last printed",
         {{24, 0}},
         start + feeds(97 * 24 + 2) + line(0, "\x01") + end},
        {"page line 0 is not printed", {{2376, 0}, {2376, 1919}}, start + end},
        {"rows 23 to 0 are not printed", {{23, 0}, {12, 100}, {0, 1919}}, start + end},
        {"three passes of one band",
         {{2375, 0}, {2374, 1}, {2373, 2}, {2372, 0}},
         start + line(0, "\xC0") + feed(1) + line(1, "\x80") + feed(1) + line(2, "\x80") + end},
        {"a column of all eight pins",
         {{2375, 3}, {2372, 3}, {2369, 3}, {2366, 3}, {2363, 3}, {2360, 3}, {2357, 3}, {2354, 3}},
         start + line(3, "\xFF") + end},
    };
    for (auto& c : cases) {
        std::string got = drawn(c.pixels);
        // The hex form makes a mismatch readable but shows at most 200 bytes; the plain comparison
        // after it covers the rest of a longer stream.
        EXPECT_EQ(hex(got, 200), hex(c.want, 200)) << c.what;
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST(EpsPrint, ProgressMarkAndBitmapUnchanged) {
    storeup();
    pageclear();
    setpixel(2000, 17);
    testing::internal::CaptureStderr();
    std::string first = printpage();
    // The capture ends here, so the mark of the second print below goes to the real standard
    // error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "p");
    // Printing reads the page; a second print of the same page is the same.
    EXPECT_EQ(printpage(), first);
    EXPECT_TRUE(getpixel(2000, 17));
    pageclear();
}

TEST(EpsPrint, OwedAdvanceIsDroppedAtPageEnd) {
    // Each page starts with nothing owed: the advance behind the last ink of
    // one page never reaches the next.
    std::string a = drawn({{2375, 0}});
    // An advance left over from the first page would show up here as an ESC J between the start
    // bytes and the graphics.
    std::string b = drawn({{2375, 0}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, start + line(0, "\x80") + end);
}

// Amounts passed to outfeed are expected to come out as one sum: 22, 1 and 1 give a single ESC J
// 24. The call with 0 is what forces the sum out.
TEST(EpsPrint, OutfeedSendsWhatIsOwedInPiecesOf255) {
    struct {
        std::vector<int16_t> owed;
        std::string want;
    } cases[] = {
        {{}, ""},
        {{1}, feed(1)},
        {{254}, feed(254)},
        {{255}, feed(255)},
        {{256}, feed(255) + feed(1)},
        {{22, 1, 1}, feed(24)},
        {{510}, feed(255) + feed(255)},
        {{2016}, std::string()},   // filled below
    };
    // 2016 is 84 blank bands of 24 lines: seven pieces of 255 make 1785, and 231 remain.
    for (int i = 0; i < 7; i++) cases[7].want += feed(255);
    cases[7].want += feed(231);
    for (auto& c : cases) {
        FILE* f = std::tmpfile();
        // The stream in dv is shared with the other tests, so it is put back once the case has
        // closed its own file.
        FILE* keep = dv.outstream;
        dv.outstream = f;
        // Starts the case from nothing owed, whatever an earlier print or case left behind.
        ep.pendfeed = 0;
        for (int16_t n : c.owed) outfeed(n);
        outfeed(0);
        EXPECT_EQ(ep.pendfeed, 0);
        outfeed(0);   // nothing more is owed: nothing more is sent
        std::fflush(f);
        std::rewind(f);
        std::string got;
        for (int ch; (ch = std::fgetc(f)) != EOF;) got += (char)ch;
        std::fclose(f);
        dv.outstream = keep;
        EXPECT_EQ(hex(got), hex(c.want))
            << c.owed.size() << " amounts, first " << (c.owed.empty() ? 0 : c.owed[0]);
    }
}

TEST(EpsPrint, PixelsAnywhereArePrinted) {
    // Corners of the printed area, both sides of a word boundary (columns 31 and 32) and rows in
    // between, compared by way of the decoder instead of exact bytes.
    std::vector<std::pair<int, int>> pixels = {
        {2375, 0},  {2375, 1919}, {2200, 640}, {1500, 1000}, {1188, 31}, {1188, 32},
        {700, 333}, {301, 1},     {100, 1800}, {60, 900},    {25, 5},    {24, 1919},
    };
    epsdoc doc = epsdecode(drawn(pixels));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(epsdiff(expectlines(pixels), doc.pages[0].lines), "");
}

TEST(EpsPrint, BlackPageIsNinetyEightBandsOfThreePasses) {
    storeup();
    pageclear();
    // Rows 2376 and 23 to 0 are blackened as well, though they are not printed; if one leaked into
    // the output, the size and the line count below would be off.
    for (int row = 0; row <= 2376; row++) {
        uint32_t* q = pageword((int16_t)row, 0);
        for (int k = 0; k < 60; k++) q[k] = 0xFFFFFFFFu;
    }
    std::string s = printpage();
    // Each pass: ESC * 3 80 07, 1920 bytes of FF, CR; then ESC J 1, 1 and 22.
    std::string pass = bytes({0x1B, 0x2A, 0x03, 0x80, 0x07}) + std::string(1920, '\xFF') + "\r";
    std::string threepasses = pass + feed(1) + pass + feed(1) + pass;
    std::string want = start;
    // Two advances of 1 inside a band leave 24 - 2 = 22 to the next one. The first band needs
    // none, and nothing is sent after the last.
    for (int band = 0; band < 98; band++) want += (band ? feed(22) : "") + threepasses;
    want += end;
    EXPECT_EQ(s.size(), want.size());
    // Compared as a bool because the stream is over 560,000 bytes; a failure then prints 40 bytes
    // of it, not both strings.
    EXPECT_TRUE(s == want) << hex(s.substr(0, 40));
    epsdoc doc = epsdecode(s);
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].lines.size(), 2352u);
    EXPECT_EQ(doc.pages[0].lines, std::vector<std::string>(2352, std::string(1920, '#')));
    pageclear();
}

TEST(EpsPrint, RulesAndPatternsReadBackDotForDot) {
    storeup();
    pageclear();
    // A vertical rule 300 rows tall, drawn upward,
    // a horizontal band, and a checkerboard block inside one band.
    std::vector<std::pair<int, int>> pixels;
    // Eight columns from 60 to 67, so the rule crosses the word boundary at column 64.
    for (int row = 1000; row < 1300; row++)
        for (int col = 60; col < 68; col++) pixels.push_back({row, col});
    for (int row = 2000; row < 2010; row++)
        for (int col = 0; col < 1920; col++) pixels.push_back({row, col});
    for (int row = 400; row < 440; row++)
        for (int col = 100; col < 164; col++)
            if ((row + col) % 2 == 0) pixels.push_back({row, col});
    for (auto p : pixels) setpixel((int16_t)p.first, p.second);
    // Read before printing and checked against the pixel list first, which separates a drawing
    // error from a printing error in the comparison further down.
    std::vector<std::string> want = bitmaplines();
    EXPECT_EQ(want, expectlines(pixels));
    epsdoc doc = epsdecode(printpage());
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(epsdiff(want, doc.pages[0].lines), "");
    pageclear();
    EXPECT_EQ(printpage(), start + end);
}

// DOTS=all: each of the three passes of a band goes as two, its even
// columns and then its odd, the head returned between them and no paper
// moved; a pass without a dot is not sent. The dots of all passes are the
// bitmap, and the printer strikes every one.
TEST(EpsPrint, AllDotsInTwoPassesEachAreTheBitmap) {
    // The switch is global: it stays on for the whole test and is turned off at the end for the
    // tests that follow.
    sw.alldots = true;
    // Dots in columns 0 and 2, and in 1 and 3; the odd line starts with one blank column. The data
    // goes through bytes because a string literal would end at the zero in the middle.
    std::string evens = line(0, bytes({0x80, 0, 0x80})), odds = line(1, bytes({0x80, 0, 0x80}));
    struct {
        const char* what;
        std::vector<std::pair<int, int>> pixels;   // (row, column)
        std::string want;
    } cases[] = {
        {"empty page", {}, start + end},
        {"a run of four", {{2375, 0}, {2375, 1}, {2375, 2}, {2375, 3}}, start + evens + odds + end},
        {"odd columns alone", {{2374, 1}, {2374, 3}}, start + feed(1) + odds + end},
        {"both passes of pass 1",
         {{2375, 0}, {2374, 0}, {2374, 1}},
         start + line(0, "\x80") + feed(1) + line(0, "\x80") + line(1, "\x80") + end},
    };
    for (auto& c : cases) {
        std::string got = drawn(c.pixels);
        // These streams are all shorter than 200 bytes, so the hex form holds them whole and one
        // comparison is enough.
        EXPECT_EQ(hex(got, 200), hex(c.want, 200)) << c.what;
    }
    std::vector<std::pair<int, int>> pixels;
    for (int row = 1000; row < 1300; row++)
        for (int col = 60; col < 68; col++) pixels.push_back({row, col});
    for (int row = 2000; row < 2010; row++)
        for (int col = 0; col < 1920; col++) pixels.push_back({row, col});
    // Leaving out every third dot keeps pairs side by side, so each row has dots in even and odd
    // columns. A checkerboard would have just one parity per row and never need the second pass.
    for (int row = 400; row < 440; row++)
        for (int col = 100; col < 164; col++)
            if ((row + col) % 3 != 0) pixels.push_back({row, col});
    std::string stream = drawn(pixels);
    // The same stream is read with strike off and on; both readings must give the drawn pixels and
    // count no dot as unstruck.
    for (bool strike : {false, true}) {
        epsreader rd(stream);
        rd.strike = strike;
        epspage pg;
        ASSERT_TRUE(rd.next(pg)) << rd.error;
        EXPECT_EQ(epsdiff(expectlines(pixels), pg.lines), "") << "strike " << strike;
        EXPECT_EQ(pg.count.unstruck, 0);
    }
    sw.alldots = false;
    pageclear();
}

}   // namespace
