// The printer stream of a page, byte for byte for small pages, and through
// the decoder for pages with many bands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "backends/nec/necdevice.h"
#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/pincolumns.h"
#include "backends/nec/printerport.h"
#include "core/front/drvmain.h"
#include "core/front/switches.h"
#include "core/render/pagebitmap.h"
#include "tests/nec/necfixture.h"
#include "tests/support/runprog.h"
#include "tools/decode/necdecode.h"

using namespace nec;

namespace {

struct span {
    int row, col, n;
};   // n pixels on one row from col rightward

struct streamcase {
    const char* name;
    bool hires;
    std::vector<span> ink;
    std::string want;
};

const std::string START = hex("1B 40 1B 78 01 1B 33 18");
const std::string FF = hex("0C");
const std::string Z3 = hex("00 00 00");

// A band of one word at skip s (in 1/180 inch) whose first dot column is c0.
std::string oneword(const std::string& skip, bool hires, const std::string& cols) {
    return hex("0D 1B 5C " + skip) + (hires ? hex("1B 2A 28 20 00") : hex("1B 2A 27 10 00")) + cols;
}

std::vector<streamcase> cases() {
    const std::string dot = hex("80 00 00");
    const std::string band1979 = oneword("00 00", true, dot + rep(Z3, 31)) + hex("0A");
    return {
        {"no_ink", true, {}, START + FF},
        {"top_left_pixel", true, {{1979, 0, 1}}, START + band1979 + FF},
        {"top_left_pixel_180",
         false,
         {{1979, 0, 1}},
         START + oneword("00 00", false, dot + rep(Z3, 15)) + hex("0A") + FF},
        {"pixel_in_word_1",
         true,
         {{1979, 32, 1}},
         START + oneword("10 00", true, dot + rep(Z3, 31)) + hex("0A") + FF},
        {"pixel_in_last_column",
         true,
         {{1979, 2879, 1}},
         START + oneword("90 05", true, rep(Z3, 31) + dot) + hex("0A") + FF},
        {"row_1000_only",
         true,
         {{1000, 0, 1}},
         START + rep(hex("1B 4A FF"), 3) + hex("1B 4A D6") + band1979 + FF},
        {"rows_10_and_1979",
         true,
         {{10, 0, 1}, {1979, 0, 1}},
         START + band1979 + rep(hex("1B 4A FF"), 7) + hex("1B 4A A0") + band1979 + FF},
        // Exactly 255 blank rows (1955 to 1701) make one ESC J 255 and no
        // ESC J 0; a band right below the last one needs no advance at all.
        {"skip_of_exactly_255",
         true,
         {{1979, 0, 1}, {1700, 0, 1}},
         START + band1979 + hex("1B 4A FF") + band1979 + FF},
        {"bands_back_to_back",
         true,
         {{1979, 0, 1}, {1955, 0, 1}},
         START + band1979 + band1979 + FF},
        {"run_of_4_thinned",
         true,
         {{1979, 0, 4}},
         START + oneword("00 00", true, dot + Z3 + dot + Z3 + rep(Z3, 28)) + hex("0A") + FF},
        {"run_of_4_at_180",
         false,
         {{1979, 0, 4}},
         START + oneword("00 00", false, dot + dot + rep(Z3, 14)) + hex("0A") + FF},
        {"pins_of_all_three_bytes",
         true,
         {{1979, 0, 1}, {1970, 1, 1}, {1956, 2, 1}},
         START + oneword("00 00", true, dot + hex("00 40 00 00 00 01") + rep(Z3, 29)) + hex("0A") +
             FF},
        {"full_width",
         true,
         {{1979, 0, 2880}},
         START + hex("0D 1B 5C 00 00 1B 2A 28 40 0B") + rep(dot + Z3, 1440) + hex("0A") + FF},
        {"full_width_180",
         false,
         {{1979, 0, 2880}},
         START + hex("0D 1B 5C 00 00 1B 2A 27 A0 05") + rep(dot, 1440) + hex("0A") + FF},
        // Band extent: words 1 to 2 from two rows; blank rows between count.
        {"extent_from_two_rows",
         true,
         {{1979, 64, 1}, {1975, 40, 1}},
         START + hex("0D 1B 5C 10 00 1B 2A 28 40 00") + rep(Z3, 8) + hex("08 00 00") + rep(Z3, 23) +
             dot + rep(Z3, 31) + hex("0A") + FF},
    };
}

struct necoutput : necfixture {
    // A fresh directory, store and port for the next case, at this resolution.
    void restart(bool hires) {
        TearDown();
        SetUp();
        sw.hires = hires;
        devsetup();
        pageclear();
    }
};

void draw(const std::vector<span>& ink) {
    for (const span& s : ink)
        for (int c = s.col; c < s.col + s.n; ++c) setpixel(s.row, c);
}

std::string hexdump(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

TEST_F(necoutput, streams_byte_for_byte) {
    for (const streamcase& c : cases()) {
        SCOPED_TRACE(c.name);
        restart(c.hires);
        draw(c.ink);
        printnow();
        std::string got = sinkbytes();   // flushed at the end of the page
        if (got.size() < 400 && c.want.size() < 400)
            EXPECT_EQ(hexdump(got), hexdump(c.want));
        else
            EXPECT_TRUE(got == c.want) << "sizes " << got.size() << " and " << c.want.size();
        EXPECT_TRUE(necdecode(got).error.empty()) << necdecode(got).error;
    }
}

// A page of scattered ink, rules and runs on many bands, decoded dot for
// dot against what was drawn; and the bitmap is unchanged by printing.
TEST_F(necoutput, scattered_page_prints_as_drawn) {
    for (bool hires : {true, false}) {
        SCOPED_TRACE(hires ? "360 dpi" : "180 dpi");
        restart(hires);
        pagemodel page = blankpage();
        uint32_t seed = 99;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return int(seed >> 9);
        };
        for (int n = 0; n < 400; ++n) {
            int row = next() % NROWS, col = next() % 2880, len = 1 + next() % 70;
            if (n % 3 == 0) row = 1979 - next() % 30;   // crowd the top bands
            for (int c = col; c < col + len && c < 2880; ++c) {
                setpixel(row, c);
                setpixel(page, row, c);
            }
        }
        for (int c = 0; c < 2880; c += 3) {   // a dotted line on the bottom row
            setpixel(0, c);
            setpixel(page, 0, c);
        }
        printnow();
        necstream s = necdecode(sinkbytes());
        ASSERT_TRUE(s.error.empty()) << s.error;
        ASSERT_EQ(s.pages.size(), 1u);
        EXPECT_EQ(s.pages[0].hres, hires ? 360 : 180);
        std::string d = diffpages(expectpage(page, hires), s.pages[0]);
        EXPECT_TRUE(d.empty()) << d;
        EXPECT_EQ(readstore(), page);
    }
}

// DOTS=all: each band in two passes, its even dot columns and then its odd,
// each from its own CR and head move, one LF after both; a pass without a
// dot is not sent. Read back striking only what the printer can, the page
// is every dot of the bitmap (at 180 dpi every pair of pixels), and no dot
// is dropped.
TEST_F(necoutput, all_dots_in_two_passes_are_the_bitmap) {
    const std::string dot = hex("80 00 00");
    const std::string head360 = hex("0D 1B 5C 00 00 1B 2A 28 20 00");
    struct {
        const char* name;
        std::vector<span> ink;
        std::string want;
    } small[] = {
        {"run_of_4",
         {{1979, 0, 4}},
         START + head360 + dot + Z3 + dot + rep(Z3, 29) + head360 + Z3 + dot + Z3 + dot +
             rep(Z3, 28) + hex("0A") + FF},
        {"odd_column_alone",
         {{1979, 1, 1}},
         START + head360 + Z3 + dot + rep(Z3, 30) + hex("0A") + FF},
        {"no_ink", {}, START + FF},
    };
    for (auto& c : small) {
        SCOPED_TRACE(c.name);
        restart(true);
        sw.alldots = true;
        draw(c.ink);
        printnow();
        EXPECT_EQ(hexdump(sinkbytes()), hexdump(c.want));
    }
    for (bool hires : {true, false}) {
        SCOPED_TRACE(hires ? "360 dpi" : "180 dpi");
        restart(hires);
        sw.alldots = true;
        pagemodel page = blankpage();
        uint32_t seed = 7;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return int(seed >> 9);
        };
        for (int n = 0; n < 300; ++n) {
            int row = next() % NROWS, col = next() % 2880, len = 1 + next() % 90;
            for (int c = col; c < col + len && c < 2880; ++c) {
                setpixel(row, c);
                setpixel(page, row, c);
            }
        }
        printnow();
        necpage want = expectpage(page, hires);
        if (hires)   // every pixel, none left out
            for (int r = 0; r < NROWS; ++r)
                for (int c = 0; c < 2880; ++c)
                    want.dots[size_t(NROWS - 1 - r)][size_t(c)] =
                        (page[size_t(r)][size_t(c / 32)] >> (31 - c % 32)) & 1u;
        std::string stream = sinkbytes();
        necreader rd(stream);
        rd.strike = true;
        necpage got;
        ASSERT_TRUE(rd.next(got)) << rd.error;
        std::string d = diffpages(want, got);
        EXPECT_TRUE(d.empty()) << d;
        EXPECT_EQ(got.count.unstruck, 0);
        EXPECT_EQ(readstore(), page);
    }
    sw.alldots = false;
}

TEST_F(necoutput, every_page_is_complete_in_the_sink) {
    devsetup();
    for (int p = 0; p < 3; ++p) {
        pageclear();
        setpixel(1979 - 100 * p, 10 * p);
        printnow();
        necstream s = necdecode(sinkbytes());
        ASSERT_TRUE(s.error.empty()) << s.error;
        ASSERT_EQ(s.pages.size(), size_t(p + 1));
        EXPECT_EQ(s.pages[size_t(p)].dots[size_t(100 * p)][size_t(10 * p)], 1);
        // Each page initialises the printer, then chooses letter quality.
        EXPECT_EQ(hexdump(sinkbytes().substr(s.pages[size_t(p)].begin, START.size())),
                  hexdump(START));
    }
}

// Bands are formed in the port's buffer in place: one that finds the buffer
// nearly full sends what it holds first, and the stream stays whole.
TEST_F(necoutput, band_that_finds_the_buffer_full_follows_what_it_holds) {
    for (bool hires : {true, false}) {
        SCOPED_TRACE(hires ? "360 dpi" : "180 dpi");
        restart(hires);
        for (int c = 0; c < 2880; c += 5) setpixel(1979, c);
        printnow();
        std::string page = sinkbytes();
        std::string filler(PRTBUFSIZE - 2000, '\x55');
        prtbytes(reinterpret_cast<const unsigned char*>(filler.data()), filler.size());
        printnow();
        EXPECT_TRUE(sinkbytes() == std::string(page).append(filler).append(page));
    }
}

TEST(necport, refused_write_is_fatal_and_names_the_port) {
    std::string dir = tempdir();
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0) std::exit(3);
            setenv("NECPRINTER", "/dev/full", 1);
            sw.hires = true;
            devsetup();
            pageclear();
            setpixel(1979, 0);
            printnow();
        },
        ::testing::ExitedWithCode(1),
        "prtbmap\\(\\):  Cannot write to printer port \\[/dev/full\\]");
}

// Bytes still waiting when a run that went well ends, and the port refuses
// them: the end is a failure with the port's message.
TEST(necport, refused_bytes_at_the_end_fail_the_run) {
    std::string dir = tempdir();
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0) std::exit(3);
            setenv("NECPRINTER", "/dev/full", 1);
            devsetup();
            prtbyte(0x0C);
            run.runstatus = 0;
            cleanexit();
        },
        ::testing::ExitedWithCode(1),
        "prtbmap\\(\\):  Cannot write to printer port \\[/dev/full\\]");
}

TEST(necport, unopenable_port_is_fatal_and_names_it) {
    std::string dir = tempdir();
    std::string bad = dir + "/no/such/dir/lp";
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0) std::exit(3);
            setenv("NECPRINTER", bad.c_str(), 1);
            devsetup();
        },
        ::testing::ExitedWithCode(1),
        "devsetup\\(\\):  Cannot open printer port \\[" + bad + "\\]");
}

// Every column turn this host has against the one written bit by bit, on
// bands of eight words turned in pieces of one to eight words (the filter's
// state carried between them), at both resolutions: random words, sparse and
// dense, runs across word edges, single dots and blank words between.
TEST(necpins, columns_equal_the_bit_by_bit_turn) {
    const pinturn* turns;
    int n = pinturns(&turns);
    ASSERT_GE(n, 1);
    ASSERT_STREQ(turns[n - 1].name, "plain");
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed;
    };
    constexpr int W = 8;
    uint32_t words[24][W];
    const uint32_t* rows[24];
    for (int q = 0; q < 24; ++q) rows[q] = words[q];
    // The band's words in pieces of these sizes, one call each.
    auto turned = [&](pinturnfn turn, bool thin, const std::vector<int>& pieces) {
        std::string out(W * 96 + 1, '\x5A');
        uint32_t fired = 0;
        int k = 0;
        for (int n : pieces) {
            turn(rows, k, n, thin, fired, reinterpret_cast<unsigned char*>(&out[size_t(k) * 96]));
            k += n;
        }
        out.resize(W * 96);
        return out;
    };
    for (int c = 0; c < 600; ++c) {
        for (auto& row : words)
            for (uint32_t& w : row) {
                uint32_t v = next() ^ (next() << 7);
                int kind = int(next() >> 28) % 5;
                w = kind == 0 ? v : kind == 1 ? v & next() & next() : kind == 2 ? ~0u : 0u;
            }
        if (c % 3 == 0)
            for (auto& row : words) row[c % W] = 0;   // a blank word mid-band
        if (c % 5 == 0) words[c % 24][c % W] = 1u << (c % 32);
        const std::vector<int> splits[] = {{8}, {1, 1, 1, 1, 1, 1, 1, 1}, {3, 4, 1}, {2, 5, 1}};
        for (bool thin : {true, false}) {
            std::string want = turned(turns[n - 1].turn, thin, splits[1]);
            for (int t = 0; t < n; ++t)
                for (const auto& pieces : splits)
                    ASSERT_TRUE(turned(turns[t].turn, thin, pieces) == want)
                        << turns[t].name << " case " << c << (thin ? " thinned" : "") << " in "
                        << pieces.size() << " pieces";
            ASSERT_TRUE(turned(pinwords, thin, splits[0]) == want) << "case " << c;
        }
    }
}

}   // namespace
