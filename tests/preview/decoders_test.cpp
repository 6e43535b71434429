// What the Epson and NEC decoders refuse, and where they say it is: the
// streams the programs never write, cut short, or sending the paper or the
// head off the page (the Toshiba decoder has its own table in
// tests/toshiba).
#include <gtest/gtest.h>

#include <string>

#include "tools/decode/epsdecode.h"
#include "tools/decode/necdecode.h"

namespace {

// Each int is narrowed to one char, so zeros and values above 0x7F go in as plain bytes; a zero
// does not end the string as it would in one built from a C literal.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(char(c));
    return s;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; k++) out += s;
    return out;
}

struct refusal {
    std::string stream;
    // Text that must occur somewhere in the message, whose start is the offset.
    const char* says;
    size_t offset;
};

TEST(EpsDecode, RefusesWithTheOffset) {
    // Three bytes long, so a command right after it stands at offset 3.
    const std::string start = bytes({0x1B, '3', 0});
    const refusal cases[] = {
        {start + bytes({0x1B, '*', 3, 2, 0, 0x80}), "stream truncated in graphics data", 3},
        {start + bytes({0x1B, '*', 3, 2}), "stream truncated in a graphics count", 3},
        {start + bytes({0x1B, '*'}), "stream truncated in a bit-image mode", 3},
        {start + bytes({0x1B}), "stream truncated in an escape", 3},
        {start + bytes({0x1B, 'J'}), "stream truncated in a parameter", 3},
        {start + bytes({0x1B, '*', 3, 1, 0, 0x80, '\r'}), "page without its form feed", 10},
        {start + bytes({0x1B, '*', 4, 1, 0, 0x80}), "bit-image mode 4, not 3", 3},
        {start + bytes({0x1B, 'J', 0}), "ESC J 0 moves nothing", 3},
        {start + bytes({0x07}), "stray byte 7", 3},
        // 2376/216 inch is the whole page: no advance or dot beyond it.
        {start + repeat(bytes({0x1B, 'J', 216}), 11) + bytes({0x1B, 'J', 1}),
         "paper advance past the end", 36},
        {start + repeat(bytes({0x1B, 'J', 216}), 10) +
             bytes({0x1B, 'J', 215, 0x1B, '*', 3, 1, 0, 0x01}),
         "dot below the end of the page, line 2396", 41},
    };
    for (const refusal& c : cases) {
        epsdoc doc = epsdecode(c.stream);
        // rfind from position 0 can match only at the start, so the offset must open the message.
        EXPECT_EQ(doc.error.rfind("offset " + std::to_string(c.offset) + ": ", 0), 0u) << doc.error;
        EXPECT_NE(doc.error.find(c.says), std::string::npos) << doc.error;
        EXPECT_TRUE(doc.pages.empty());
    }
    // The top pin of the last line of the page is still on it.
    epsdoc ok = epsdecode(start + repeat(bytes({0x1B, 'J', 216}), 10) +
                          bytes({0x1B, 'J', 215, 0x1B, '*', 3, 1, 0, 0x80, '\r', 0x1B, '2', '\f'}));
    EXPECT_EQ(ok.error, "");
    // The same advance as in the last refused case, 2160 + 215 = 2375; lines count from 0, so this
    // is the last of 2376.
    EXPECT_TRUE(ok.pages.at(0).dot(0, 2375));
}

TEST(NecDecode, RefusesWithTheOffset) {
    const std::string start = bytes({0x1B, 'x', 1, 0x1B, '@', 0x1B, '3', 24});
    // start is 8 bytes here. A head move of 0x05A0 (1440) is accepted and one of 0x05A1 refused,
    // but a dot fired at 1440 is off the page, reported at its ESC * (8 + 4 = 12). Fifteen
    // advances of 255 pass and the sixteenth is refused.
    const refusal cases[] = {
        {start + bytes({0x1B, '*', 40, 1, 0, 0x80}), "stream truncated in bit-image data", 8},
        {start + bytes({0x1B, '*', 40, 1}), "stream truncated in a bit-image count", 8},
        {start + bytes({0x1B, '*'}), "stream truncated in a bit-image mode", 8},
        {start + bytes({0x1B}), "stream truncated in an escape", 8},
        {start + bytes({0x1B, '\\', 1}), "stream truncated in ESC \\", 8},
        {start + bytes({0x1B, 'J'}), "stream truncated in ESC J", 8},
        {start + bytes({'\r'}), "page without its form feed", 9},
        {start + bytes({0x1B, '*', 33, 1, 0, 0, 0, 0}), "unknown bit-image mode 33", 8},
        {start + bytes({0x1B, 'K'}), "unknown escape sequence 75", 8},
        {start + bytes({0x07}), "unknown byte 7", 8},
        {start + bytes({0x1B, '*', 40, 1, 0, 0, 0, 0, 0x1B, '*', 39, 1, 0, 0, 0, 0}),
         "two bit-image modes", 16},
        {start + bytes({0x1B, '\\', 0xA1, 0x05}), "head move past the right edge", 8},
        {start + repeat(bytes({0x1B, 'J', 255}), 16), "paper advance past the end", 8 + 15 * 3},
        {start + bytes({0x1B, '\\', 0xA0, 0x05, 0x1B, '*', 40, 1, 0, 0x80, 0, 0}),
         "dot outside the page", 12},
    };
    for (const refusal& c : cases) {
        necstream s = necdecode(c.stream);
        EXPECT_EQ(s.error.rfind("offset " + std::to_string(c.offset) + ": ", 0), 0u) << s.error;
        EXPECT_NE(s.error.find(c.says), std::string::npos) << s.error;
        EXPECT_TRUE(s.pages.empty());
    }
}

// necdrv sends one kind of graphics for a whole run; a reader told which
// refuses the other.
TEST(NecDecode, ReaderForOneResolutionRefusesTheOther) {
    const std::string page = bytes(
        {0x1B, 'x', 1, 0x1B, '@', 0x1B, '3', 24, 0x1B, '*', 39, 1, 0, 0x80, 0, 0, '\n', '\f'});
    necpage pg;
    necreader any(page), lo(page, 180), hi(page, 360);
    EXPECT_TRUE(any.next(pg));
    EXPECT_TRUE(lo.next(pg));
    EXPECT_EQ(pg.end, page.size());
    // next returns false both at the end of the stream and on a refusal; only error tells them
    // apart.
    EXPECT_FALSE(lo.next(pg));
    EXPECT_EQ(lo.error, "");
    EXPECT_FALSE(hi.next(pg));
    EXPECT_EQ(hi.error, "offset 8: bit-image mode 39 (180 dpi) in a stream of 360 dpi");
}

}   // namespace
