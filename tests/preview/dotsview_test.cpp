// The dots view: a stream whose dots are known, written by hand in each
// printer's commands, comes back from the PNG file (read with libpng) as
// exactly those dots on the whole sheet at the printer's grid, with the
// grid's resolution in the pHYs chunk; --stats counts and places them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/preview/previewfix.h"

namespace {

using dotset = std::set<std::pair<int, int>>;   // (column, line)

const std::string TOSSTART = "\033\032I\033G\033L07";
const std::string TOSEND = std::string("\0334\f\033\032I\n") +
                           "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";
const std::string NECSTART = "\033@\033x\001\0333\030";

struct knowncase {
    const char* printer;
    std::string stream;
    dotset dots;
    int w, h;   // the letter sheet on the printer's grid
    int xdpi, ydpi;
};

std::vector<knowncase> knowncases() {
    // Toshiba: band 0 skips 3 columns, then column 3 with band rows 0 and
    // 23; band 1 has column 0 with band row 6.
    std::string tos =
        TOSSTART + "\033H@@C" + "\033;0001\x60@@\x41" + "\n" + "\033;0001@\x60@@\n" + TOSEND;
    // Epson: column 0 top pin at line 0, column 1 bottom pin (line 21);
    // after 5/216 inch, column 2 second pin (line 8).
    std::string eps = std::string("\0333\0", 3) + std::string("\033*\003\002\000\x80\x01\r", 8) +
                      "\033J\005" + std::string("\033*\003\003\000\000\000\x40\r", 9) + "\0332\f";
    // NEC: 10 lines down, the head 2/180 inch in; the first column fires
    // pins 1 and 24, the second pin 9. Mode 40 columns are 1/360 inch,
    // mode 39 columns 1/180 inch.
    auto nec = [](char mode) {
        return NECSTART + "\033J\012" + std::string("\r\033\\\002\000", 5) + "\033*" + mode +
               std::string("\002\000", 2) + std::string("\x80\x00\x01\x00\x80\x00", 6) + "\n\f";
    };
    return {
        {"tos", tos, {{3, 0}, {3, 23}, {0, 30}}, 1530, 1980, 180, 180},
        {"eps", eps, {{0, 0}, {1, 21}, {2, 8}}, 2040, 2376, 240, 216},
        {"nec", nec('\x28'), {{4, 10}, {4, 33}, {5, 18}}, 3060, 1980, 360, 180},
        {"nec180", nec('\x27'), {{2, 10}, {2, 33}, {3, 18}}, 1530, 1980, 180, 180},
    };
}

dotset blackof(const pngpicture& p) {
    dotset got;
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            if (p.at(x, y) != 255) got.insert({x, y});
    return got;
}

TEST(DotsView, KnownDotsOfEachPrinterExactlyWithTheirResolution) {
    for (const knowncase& c : knowncases()) {
        SCOPED_TRACE(c.printer);
        std::string dir = tempdir();
        writefile(dir + "/known.bin", c.stream);
        runresult r =
            dotpreview({"-q", "--printer", c.printer, "--view", "dots", "known.bin"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        pngpicture p = readpng(dir + "/" + pngname("known", c.printer, 1));
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_EQ(p.depth, 1);
        EXPECT_EQ(blackof(p), c.dots);
        ASSERT_TRUE(p.phys);
        EXPECT_EQ(p.xppm, uint32_t(std::lround(c.xdpi / 0.0254)));
        EXPECT_EQ(p.yppm, uint32_t(std::lround(c.ydpi / 0.0254)));
        EXPECT_FALSE(fileexists(dir + "/" + pngname("known", c.printer, 2)));
    }
}

TEST(DotsView, StatsCountAndPlaceTheDots) {
    struct want {
        const char* printer;
        const char* line;
    };
    // Extents run from a dot's cell edge to the far edge of the last one.
    // tos: two bands, each a pass ended by its LF; eps: two passes and one
    // ESC J between; nec: one pass between an ESC J and the band's LF.
    const want wants[] = {
        {"tos",
         "page 1: 3 dots, 0 not struck, ink 0.000-0.022 in across, 0.000-0.172 in down, "
         "2 passes, 2 paper advances, "},
        {"eps",
         "page 1: 3 dots, 0 not struck, ink 0.000-0.013 in across, 0.000-0.102 in down, "
         "2 passes, 1 paper advance, "},
        {"nec",
         "page 1: 3 dots, 0 not struck, ink 0.011-0.017 in across, 0.056-0.189 in down, "
         "1 pass, 2 paper advances, "},
        {"nec180",
         "page 1: 3 dots, 0 not struck, ink 0.011-0.022 in across, 0.056-0.189 in "
         "down, 1 pass, 2 paper advances, "},
    };
    std::vector<knowncase> cases = knowncases();
    for (size_t i = 0; i < cases.size(); i++) {
        std::string dir = tempdir();
        writefile(dir + "/known.bin", cases[i].stream);
        runresult r = dotpreview({"--stats", "--printer", cases[i].printer, "known.bin"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, wants[i].line + std::to_string(cases[i].stream.size()) + " bytes\n");
        EXPECT_FALSE(fileexists(dir + "/" + pngname("known", cases[i].printer, 1)))
            << "--stats alone draws nothing";
    }
}

}   // namespace

namespace {

// Streams that break the rule of their mode: a pin sent in neighbouring
// columns of one pass strikes only where it did not strike the column
// before, so a run lands as dot, gap, dot. A carriage return begins a new
// pass, in which the pin may strike next to its strikes of the pass
// before; a graphics command right after another, or after a head move of
// nothing, goes on with the same pass.
struct rulecase {
    const char* name;
    const char* printer;
    std::string stream;
    dotset dots;     // struck
    long unstruck;   // sent but not struck
    int passes;
};

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}

std::vector<rulecase> rulecases() {
    auto eps = [](const std::string& body) { return std::string("\0333\0", 3) + body + "\0332\f"; };
    auto epsgfx = [](const std::string& cols) {
        return "\033*\003" + bytes({int(cols.size()), 0}) + cols;
    };
    auto nec = [](char mode, const std::string& cols) {
        return NECSTART + "\r\033*" + mode + bytes({int(cols.size() / 3), 0}) + cols + "\n\f";
    };
    const std::string tospin1 = "\x60@@@";   // four bytes: a column firing pin 1
    const std::string pin1x3 = bytes({0x80, 0, 0, 0x80, 0, 0, 0x80, 0, 0});
    return {
        {"tos run of four",
         "tos",
         TOSSTART + "\033;0004" + tospin1 + tospin1 + tospin1 + tospin1 + "\n" + TOSEND,
         {{0, 0}, {2, 0}},
         2,
         1},
        {"tos skip between",
         "tos",
         TOSSTART + "\033;0001" + tospin1 + "\033H@@A\033;0001" + tospin1 + "\n" + TOSEND,
         {{0, 0}, {2, 0}},
         0,
         1},
        {"eps run of four",
         "eps",
         eps(epsgfx(bytes({0x80, 0x80, 0x80, 0x80})) + "\r"),
         {{0, 0}, {2, 0}},
         2,
         1},
        {"eps one command after another",
         "eps",
         eps(epsgfx(bytes({0x80})) + epsgfx(bytes({0x80})) + epsgfx(bytes({0x80})) + "\r"),
         {{0, 0}, {2, 0}},
         1,
         1},
        {"eps even then odd columns",
         "eps",
         eps(epsgfx(bytes({0x80, 0, 0x80})) + "\r" + epsgfx(bytes({0, 0x80, 0, 0x80})) + "\r"),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         0,
         2},
        {"eps other pins free",
         "eps",
         eps(epsgfx(bytes({0x80, 0x40})) + "\r"),
         {{0, 0}, {1, 3}},
         0,
         1},
        {"nec 360 dpi", "nec", nec('\x28', pin1x3), {{0, 0}, {2, 0}}, 1, 1},
        {"nec 180 dpi strikes all", "nec180", nec('\x27', pin1x3), {{0, 0}, {1, 0}, {2, 0}}, 0, 1},
    };
}

TEST(DotsView, NeighbouringDotsOfOnePassAreNotStruck) {
    for (const rulecase& c : rulecases()) {
        SCOPED_TRACE(c.name);
        std::string dir = tempdir();
        writefile(dir + "/rule.bin", c.stream);
        runresult r = dotpreview(
            {"-q", "--stats", "--printer", c.printer, "--view", "dots", "rule.bin", "."}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(blackof(readpng(dir + "/" + pngname("rule", c.printer, 1))), c.dots);
        std::string head = "page 1: " + std::to_string(c.dots.size()) + " dots, " +
                           std::to_string(c.unstruck) + " not struck, ";
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
        std::string passes = std::to_string(c.passes) + (c.passes == 1 ? " pass," : " passes,");
        EXPECT_NE(r.out.find(passes), std::string::npos) << r.out;
    }
}

}   // namespace
