// The stream decoder the other tests rely on: it must read what the printer
// reads and refuse what the printer would not take, saying where.
#include <gtest/gtest.h>

#include <string>

#include "tools/decode/tosdecode.h"

namespace {

const std::string PS = "\033\032I\033G\033L07";
// An octal escape takes at most three digits, so \0334 is ESC followed by the character 4, and
// \0332 is ESC followed by 2.
const std::string PE = std::string("\0334\f\033\032I\n") +
                       "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";

TEST(TosDecode, ReadsDotsFromGraphicsAndSkips) {
    // Band 0: a skip of 3 columns, then column 3 with band rows 0 and 23;
    // band 1: column 0 with band row 6.
    std::string s = PS + "\033H@@C" + "\033;0001\x60@@\x41" + "\n" + "\033;0001@\x60@@\n" + PE;
    // The page is sent twice and the second copy checked, so a column or band position left over
    // from the first page would show up here.
    tosdoc doc = tosdecode(s + s);
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 2u);
    const tospage& pg = doc.pages[1];
    EXPECT_EQ(pg.bands, 2);
    EXPECT_EQ(pg.lines.size(), 48u);
    EXPECT_EQ(tosart(pg.lines, 0, 0, 5, 1), "...#.\n");
    EXPECT_TRUE(pg.dot(3, 23));
    // Each graphics byte carries six rows, 0x20 topmost, over a base of 0x40: \x41 as fourth byte
    // is row 18 + 5 = 23. In band 1, \x60 as second byte is row 24 + 6 = 30.
    EXPECT_TRUE(pg.dot(0, 30));
    EXPECT_FALSE(pg.dot(3, 1));
    EXPECT_FALSE(pg.dot(0, 48));
}

TEST(TosDecode, RefusesWhatThePrinterWouldNotTake) {
    // Some streams break just one rule: 5124 bytes are exactly 4 x 1281, so only the count is
    // wrong. HDON skips 4 x 256 + 15 x 16 + 14 = 1278 columns, and three more would end at 1281,
    // past the 1280 limit.
    struct {
        std::string stream;
        const char* says;
    } cases[] = {
        {PS + "\033;0001@@@@\n", "expected page end"},
        {"\033\032I\033G\033L08", "expected page start"},
        {PS + "\033;00x1@@@@\n" + PE, "four digits"},
        {PS + "\033;0000\n" + PE, "graphics count 0"},
        {PS + "\033;1281" + std::string(5124, '@') + "\n" + PE, "graphics count 1281"},
        {PS + "\033;0001@@\x80@\n" + PE, "out of 0x40-0x7F"},
        {PS + "\033;0001@@@", "stream truncated in graphics data"},
        {PS + "\033;00", "stream truncated in a graphics count"},
        {PS + "\033;0001@@@@\n\0334\f\033", "stream truncated in page end"},
        {PS + "\033;0001@@@@", "stream truncated in a band"},
        {"\033\032I\033", "stream truncated in page start"},
        {PS + "\033HDON\033;0003" + std::string(12, '@') + "\n" + PE,
         "graphics count 3 at column 1278"},
        {PS + "\033H@@\x50\n" + PE, "blank skip count"},
        {PS + "\033X\n" + PE, "unknown command"},
        {PS + "@\n" + PE, "expected ESC or LF"},
        {PS + PE, "page without a band"},
        {PS +
             [] {
                 std::string b;
                 // The <= makes one band more than TOSBANDS.
                 for (int k = 0; k <= TOSBANDS; k++) b += "\033;0001@@@@\n";
                 return b;
             }() +
             PE,
         "more than 83 print lines"},
    };
    for (auto& c : cases) {
        tosdoc doc = tosdecode(c.stream);
        EXPECT_NE(doc.error.find(c.says), std::string::npos) << "error was: " << doc.error;
        EXPECT_EQ(doc.error.find("offset "), 0u);
        EXPECT_TRUE(doc.pages.empty());
    }
}

TEST(TosDecode, DifferencesNameTheDot) {
    std::vector<std::string> a(3, std::string(10, '.')), b = a;
    EXPECT_EQ(dotdiff(a, b), "");
    b[2][7] = '#';
    // rfind from position 0 tests a prefix, leaving any text after the first report free.
    EXPECT_EQ(dotdiff(a, b).rfind("line 2 column 7: want no dot, got a dot\n", 0), 0u)
        << dotdiff(a, b);
    // A missing line counts as blank.
    b.pop_back();
    EXPECT_EQ(dotdiff(a, b), "");
    // In the first line, dots 0, 2 and 5 stay; 1, 3 and 6 each follow a printed dot and drop out.
    EXPECT_EQ(printeddots({"####.##", "#.#"}), (std::vector<std::string>{"#.#..#.", "#.#"}));
}

}   // namespace
