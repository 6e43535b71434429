// The switch reader: casecmp, inch, and the effect of every good switch.
#include <cmath>
#include <string>
#include <vector>

#include "core/dvi/dviopen.h"
#include "core/front/switches.h"
#include "tests/front/frontfix.h"
#include "tests/support/faultof.h"

namespace {

// Feeds single command words to option and checks the fields of sw that they change, after testing
// the two helpers casecmp and inch on their own. Most cases sit in tables with the expected value
// beside the input. Words that are refused end in a fatal error, which faultof catches so that its
// text and status can be compared; where the usage text comes first, stderrof collects it.
struct cmpcase {
    const char *a, *b;
    int want;   // exact difference of the converted characters
};

// The result is the difference at the first unequal pair after folding, with the end of a string
// counting as 0: "ab" against "abc" gives 0 - 'C'. The last pair lies 32 apart, just like ASCII
// cases, and must still differ.
TEST(casecmp, FoldsAsciiLowerCaseToUpper) {
    const cmpcase cases[] = {
        {"abc", "ABC", 0},
        {"in", "IN", 0},
        {"TexFonts", "TEXFONTS", 0},
        {"ab", "abc", -'C'},
        {"abc", "ab", 'C'},
        {"a", "b", -1},
        {"b", "A", 1},
        {"", "", 0},
        {"", "x", -'X'},
        // Folding is toward upper case: '[' (0x5B) lies after 'A', before 'a'.
        {"[", "a", '[' - 'A'},
        {"a", "[", 'A' - '['},
        // Only ASCII letters fold.
        {"\xe9", "\xc9", 0xe9 - 0xc9},
    };
    for (const auto& c : cases) EXPECT_EQ(casecmp(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

struct inchcase {
    const char* text;
    double want;
};

TEST(inch, EveryUnitAndSignForm) {
    // The values follow TeX's units: 72.27pt to the inch, 1157dd equal to 1238pt, 12dd to the cc
    // and 65536sp to the pt, so 72.27 x 65536 = 4736286.72sp is one inch. A unit without a number
    // means 0.
    const inchcase cases[] = {
        {"1.5in", 1.5},           {"1.5IN", 1.5},        {"+1.5in", 1.5},
        {"-2cm", -2 / 2.54},      {".5in", 0.5},         {"in", 0.0},
        {"2.54cm", 1.0},          {"72.27pt", 1.0},      {"72bp", 1.0},
        {"25.4mm", 1.0},          {"1pc", 12 / 72.27},   {"1cc", 12 * 1238 / 1157.0 / 72.27},
        {"1157dd", 1238 / 72.27}, {"4736286.72sp", 1.0}, {"3Pt", 3 / 72.27},
        {"-0.25In", -0.25},
    };
    for (const auto& c : cases) EXPECT_NEAR(inch(c.text), c.want, 1e-12) << c.text;
}

// The page origin in pixels: each fraction digit is divided by its power of
// ten and the product with the resolution truncated, so .7in at 180 dpi is
// 0.7 (the double just below 7/10) x 180 = 125.99999999999999, row 125; a
// digit multiplied by 0.1 instead gives 0.7000000000000001 and row 126.
TEST(inch, FractionDigitsAsDivisionsAtEachResolution) {
    struct {
        const char* text;
        int dpi, px;
    } cases[] = {
        {".7in", 180, 125},   {".7in", 240, 168},   {".7in", 216, 151},   {".7in", 360, 251},
        {".35in", 180, 62},   {".35in", 240, 84},   {".35in", 216, 75},   {".35in", 360, 125},
        {".675in", 180, 121}, {".675in", 240, 161}, {".675in", 216, 145}, {".675in", 360, 242},
        {"0.5in", 180, 90},   {"1.25in", 216, 270}, {"-.7in", 180, -125},
    };
    // Truncation is toward zero, so -.7in gives -125 and not -126; .675in at 180 dpi is 121.5 and
    // gives 121.
    for (const auto& c : cases)
        EXPECT_EQ(offsetpx(inch(c.text), c.dpi), c.px) << c.text << " at " << c.dpi;
}

class inchbad : public frontest, public ::testing::WithParamInterface<const char*> {};

TEST_P(inchbad, NamesTheTextOverTwoLines) {
    std::string text = GetParam();
    fault f = faultof([&] { inch(text.c_str()); });
    EXPECT_EQ(f.why(), "inch():  Unrecognized dimension string [" + text +
                           "];\r\nexpected one of bp, cc, cm, dd, in, mm, pc, pt or sp\r\n");
    EXPECT_EQ(f.status, 1);
}
// The unit must follow the number directly and end the text, so a blank, a decimal comma or a
// longer word is refused. An empty text is refused as well, although "in" alone is accepted as 0.
INSTANTIATE_TEST_SUITE_P(units, inchbad,
                         ::testing::Values("1.5", "1.5 in", "1.5inch", "", "2km", "1,5in"));

using option_ = frontest;

TEST_F(option_, DebugBitsAccumulateLowEightOnly) {
    option("-D8");
    option("-d16");
    EXPECT_EQ(sw.debug, 24);
    // 256 has none of the low eight bits and "x" has no digits, so neither changes the 24 already
    // set.
    option("-d256");
    option("-dx");
    EXPECT_EQ(sw.debug, 24);
    // Reading stops at the first character that is not a digit: 24 | 2 is 26.
    option("-d2junk");
    EXPECT_EQ(sw.debug, 26);
}

TEST_F(option_, EnvironmentNamesAreCaseBlindValuesAsTyped) {
    option("-efontlist=GF-pk");
    option("-eTEXFONTS=/f/");
    // An empty value replaces the directory; it does not leave the old one in place.
    option("-eTexInputs=");
    option("-eDVIHELP=man x");
    EXPECT_EQ(sw.fmtorder, "GF-pk");
    EXPECT_EQ(sw.fontdir, "/f/");
    EXPECT_EQ(sw.inputdir, "");
    EXPECT_EQ(sw.helpline, "man x");
}

TEST_F(option_, DotsIsPrinterOrAllInAnyCase) {
    EXPECT_FALSE(sw.alldots);
    option("-eDOTS=all");
    EXPECT_TRUE(sw.alldots);
    option("-edots=Printer");
    EXPECT_FALSE(sw.alldots);
    option("-eDots=ALL");
    EXPECT_TRUE(sw.alldots);
    fault f;
    std::string err = stderrof([&] { f = faultof([] { option("-eDOTS=half"); }); });
    // The usage text goes to the screen before the fatal error is raised.
    EXPECT_NE(err.find("Usage: tshdrv "), std::string::npos) << err;
    EXPECT_STREQ(f.why(),
                 "option():  Bad switch [-eDOTS=half]--expected -eDOTS=printer or -eDOTS=all");
    EXPECT_EQ(f.status, 1);
}

TEST_F(option_, LongValuesAreKeptWhole) {
    // Far longer than any usual path, so a fixed buffer on the way would show as a shortened
    // value.
    std::string dir(20000, 'd');
    option(("-eTEXFONTS=" + dir).c_str());
    option(("-f" + dir).c_str());
    EXPECT_EQ(sw.fontdir, dir);
    EXPECT_EQ(sw.subname, dir);
}

TEST_F(option_, FlagsAndValues) {
    option("-a");
    option("-B");
    option("-c999");
    option("-ffonts.sub");
    option("-l");
    option("-p");
    option("-Q");
    option("-r");
    option("-x1.5in");
    // Switch letters work in either case, and the minus sign here belongs to the value.
    option("-Y-2cm");
    EXPECT_TRUE(sw.wholefile);   // tshdrv reads font files whole with -a
    EXPECT_TRUE(sw.reverse);
    EXPECT_EQ(sw.subname, "fonts.sub");
    EXPECT_FALSE(sw.logging);
    EXPECT_FALSE(sw.preload);
    EXPECT_TRUE(sw.quiet);
    EXPECT_TRUE(sw.rleout);
    EXPECT_DOUBLE_EQ(sw.xoffin, 1.5);
    EXPECT_DOUBLE_EQ(sw.yoffin, -2 / 2.54);
    // None of these words may be taken for a page range.
    EXPECT_EQ(sw.nranges, 0);
}

// One -o word and the range expected after reading: a single page is both first and last, the step
// loses its sign, and a step of 0 becomes 1. A range typed backwards, such as 7:3, keeps its
// order.
struct rangecase {
    const char* word;
    int first, last, step;
};

TEST_F(option_, PageRangeForms) {
    const rangecase cases[] = {
        {"-o3", 3, 3, 1},
        {"-o3:7", 3, 7, 1},
        {"-o1:20:-2", 1, 20, 2},
        {"-o4:9:0", 4, 9, 1},
        {"-o-1", -1, -1, 1},
        {"-o7:3", 7, 3, 1},
        {"-o+2", 2, 2, 1},
        {"-O-2:-1", -2, -1, 1},
        {"-o-3:-1:2", -3, -1, 2},
        // Numbers beyond 16 bits stay at the 16-bit limits.
        {"-o70000", 32767, 32767, 1},
        {"-o1:99999:-99999", 1, 32767, 32767},
        {"-o-99999:5", -32768, 5, 1},
    };
    for (const auto& c : cases) {
        // Ranges add up over the cases, so each word must fill the entry at the old count.
        int n = sw.nranges;
        option(c.word);
        ASSERT_EQ(sw.nranges, n + 1) << c.word;
        EXPECT_EQ(sw.rangefirst[n], c.first) << c.word;
        EXPECT_EQ(sw.rangelast[n], c.last) << c.word;
        EXPECT_EQ(sw.rangestep[n], c.step) << c.word;
    }
}

TEST_F(option_, MoreThan257RangesAreRefused) {
    for (int i = 0; i < MAXRANGE; ++i) option("-o1");
    EXPECT_EQ(sw.nranges, MAXRANGE);
    fault f;
    std::string err = stderrof([&] { f = faultof([] { option("-o2:3"); }); });
    EXPECT_NE(err.find("Usage: tshdrv "), std::string::npos) << err;
    EXPECT_STREQ(f.why(), "option():  Too many page ranges [-o2:3]");
    EXPECT_EQ(f.status, 1);
    // The refused range must not be counted, because the arrays are already full.
    EXPECT_EQ(sw.nranges, MAXRANGE);
}

TEST_F(option_, HiresSwitchIsNotTshdrvs) {
    fault f;
    stderrof([&] { f = faultof([] { option("-h"); }); });
    EXPECT_STREQ(f.why(), "option():  -h is not a legal switch");
    EXPECT_EQ(f.status, 1);
}

}   // namespace
