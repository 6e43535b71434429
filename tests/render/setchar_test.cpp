// Characters, rules and font selection on tshdrv's page (1280 x 1980).
#include <gtest/gtest.h>

#include <string>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/front/switches.h"
#include "core/render/pagestate.h"
#include "core/render/setchar.h"
#include "tests/render/renderfix.h"
#include "tests/support/records.h"

namespace {

class Setchar : public ::testing::Test {
protected:
    handfont font{3, 1000, "cmr10"};
    void SetUp() override {
        userecord("tsh");
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
    }
    // A one-pixel character with the given offset and escapement.
    void dot(int c, int16_t xoffp, int16_t dxp, int32_t tfmw = 0) {
        glyph g;
        g.rows = {"#"};
        g.xoffp = xoffp;
        g.dxp = dxp;
        g.tfmw = tfmw;
        font.give(c, g);
    }
    bool drawn(int c) { return font.f->ch[c].usecount > 0; }
};

struct onpagecase {
    int16_t hh, vv, xoffp, dxp;
    bool drawn;
};

TEST_F(Setchar, OnPageTestLooksAtTheReferencePointAndEscapement) {
    const onpagecase cases[] = {
        {0, 100, 0, 5, true},
        {-1, 100, 0, 5, false},
        {100, 0, 0, 5, true},      // vv = 0: row 1980, above the page; the test passes
        {100, 1980, 0, 5, true},   // vv = H
        {100, 1981, 0, 5, false},
        {100, -1, 0, 5, false},
        {1275, 100, 0, 5, true},   // escapement ends exactly at the width
        {1276, 100, 0, 5, false},
        {5, 100, 10, 0, false},   // -5 taken unsigned is 65531
        {5, 100, 5, 0, true},
        {1290, 100, 20, 0, true},   // only hh - xoffp + dxp is compared with the width
        {-32768, 100, 0, 0, false},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
        dot(65, c.xoffp, c.dxp);
        pg.hh = c.hh;
        pg.vv = c.vv;
        setchar(65, false);
        EXPECT_EQ(drawn(65), c.drawn)
            << "hh " << c.hh << " vv " << c.vv << " xoffp " << c.xoffp << " dxp " << c.dxp;
        if (c.drawn) {
            EXPECT_EQ(pg.xcp, c.hh);
            EXPECT_EQ(pg.ycp, 1980 - c.vv);
        }
        EXPECT_EQ(pg.hh, c.hh);   // put: no advance
    }
}

TEST_F(Setchar, DrawsAtTheReferencePoint) {
    dot(65, 0, 3);
    pg.hh = 40;
    pg.vv = 1000;
    setchar(65, true);
    EXPECT_EQ(art(981, 979, 39, 41), "...\n.#.\n...\n");
}

TEST_F(Setchar, EscapementAppliedOnAndOffThePage) {
    for (int16_t vv : {100, -50}) {
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
        dot(65, 0, 3, 24);   // 24 units are 3 pixels: no drift
        pg.vv = vv;
        setchar(65, true);
        setchar(65 + 256, true);   // codes are taken modulo 256
        EXPECT_EQ(pg.h, 48);
        EXPECT_EQ(pg.hh, 6);
    }
}

// The drift is measured from the page origin: the -x offset is never drift.
TEST_F(Setchar, EscapementDriftIsHeldAtTwoPixels) {
    for (int16_t origin : {0, 180, -40}) {
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
        dv.hhorigin = origin;
        pg.hh = origin;
        dot(66, 0, 1, 24);                    // 1 pixel per character against 3 exact
        int16_t want[] = {1, 4, 7, 10, 13};   // 2 behind 3, 6, 9, 12, 15
        for (int16_t w : want) {
            setchar(66, true);
            EXPECT_EQ(pg.hh, origin + w) << "origin " << origin;
        }
        // A rule's escapement goes through the same limit: its 3 pixels for
        // 24 units keep the position 2 behind; a put_rule does not move.
        dorule(8, 24, true);
        EXPECT_EQ(pg.hh, origin + 16) << "origin " << origin;
        dorule(8, 8, false);
        EXPECT_EQ(pg.hh, origin + 16) << "origin " << origin;
    }
}

TEST_F(Setchar, NoFontSelectedSkipsTheCharacter) {
    pg.font = nullptr;
    pg.hh = 10;
    sw.debug = 0xff;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    setchar(65, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pg.hh, 10);
    EXPECT_EQ(pg.h, 0);
    EXPECT_EQ(inkcount(), 0);
}

struct tracecase {
    int code;
    int16_t vv;
    uint16_t debug;
    bool quiet;
    const char* want;
};

TEST_F(Setchar, TracesOnStandardError) {
    const tracecase cases[] = {
        {65, 20, 0x80, false, "setchar('A'<65>) (hh,vv) = (10,20) font name <cmr10>\r\n"},
        {10, 20, 0x80, false, "setchar('\\012'<10>) (hh,vv) = (10,20) font name <cmr10>\r\n"},
        {200, 20, 0x80, false, "setchar('\\310'<200>) (hh,vv) = (10,20) font name <cmr10>\r\n"},
        {65, -3, 0x20, false, "setchar(): Char A [10# 65 8#101 16#41] off page.\r\n"},
        {200, -3, 0x20, false, "setchar(): Char ? [10#200 8#310 16#c8] off page.\r\n"},
        {7, -3, 0x20, false, "setchar(): Char ? [10#  7 8#007 16#07] off page.\r\n"},
        {65, -3, 0x20, true, ""},
        {65, 20, 0x20, false, ""},   // on the page: no report
        {65, -3, 0x00, false, ""},
        {65, -3, 0xa0, false,
         "setchar('A'<65>) (hh,vv) = (10,-3) font name <cmr10>\r\n"
         "setchar(): Char A [10# 65 8#101 16#41] off page.\r\n"},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        pg.font = font.f.get();
        dot(c.code, 0, 0);
        pg.hh = 10;
        pg.vv = c.vv;
        sw.debug = c.debug;
        sw.quiet = c.quiet;
        testing::internal::CaptureStderr();
        setchar((uint32_t)c.code, true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.want)
            << "code " << c.code << " debug " << c.debug;
    }
}

struct sizecase {
    int32_t d;
    double f;
    int16_t want;
};

TEST(Rulesize, RoundsUpSoEveryRuleShows) {
    const sizecase cases[] = {
        {8, 0.125, 1},                         // exactly one pixel
        {9, 0.125, 2},                         // a little more: up
        {1, 0.125, 1},         {1, 1e-9, 1},   // one DVI unit is still one pixel
        {0, 0.125, 0},         {-8, 0.125, -1},
        {-9, 0.125, -1},         // truncated toward zero, not rounded up
        {600000, 0.125, 9464},   // 75000 pixels kept in 16 bits
        {INT32_MAX, 1e12, -1},   // beyond 2^63: saturated, nothing added, low 16 bits all ones
        {INT32_MIN, 1e12, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(rulesize(c.d, c.f), c.want) << c.d << " * " << c.f;
}

struct rulecase {
    int32_t a, b;
    bool advance;
    int rows, cols;   // drawn at (hh 10, bottom row 1880)
    int32_t h;        // h afterwards
    int16_t hh;
};

// tshdrv's page.
struct Dorule : testing::Test {
    void SetUp() override { userecord("tsh"); }
};

TEST_F(Dorule, DrawsUpwardAndRightwardFromTheReferencePoint) {
    const rulecase cases[] = {
        {16, 24, true, 2, 3, 104, 13}, {16, 24, false, 2, 3, 80, 10},
        {1, 80, true, 1, 10, 160, 20},   // one unit high is one pixel high
        {0, 24, true, 0, 0, 104, 13},    // no height: nothing drawn, still advances
        {16, 0, true, 0, 0, 80, 10},   {-16, 24, true, 0, 0, 104, 13},
        {16, -24, true, 0, 0, 56, 7},
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        pg.h = 80;
        pg.hh = 10;
        pg.vv = 100;
        dorule(c.a, c.b, c.advance);
        pagemodel want;
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) want.set(1880 + r, 10 + col);
        EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "") << "a " << c.a << " b " << c.b;
        EXPECT_EQ(pg.h, c.h);
        EXPECT_EQ(pg.hh, c.hh);
    }
}

TEST_F(Dorule, HeightUsesTheVerticalFactor) {
    resetpage(0.125, 0.0625);
    pg.vv = 100;
    dorule(32, 8, false);   // 2 rows, 1 column
    EXPECT_EQ(art(1882, 1879, 0, 1), "..\n#.\n#.\n..\n");
}

// tshdrv's page.
struct Setfntnm : testing::Test {
    void SetUp() override { userecord("tsh"); }
};

TEST_F(Setfntnm, NewestDefinitionWins) {
    resetpage();
    handfont older(5, 100, "older"), newer(5, 100, "newer"), other(6, 100, "other");
    other.f->next = older.f.get();
    newer.f->next = other.f.get();
    ft.fonthead = newer.f.get();
    setfntnm(5);
    EXPECT_EQ(pg.font, newer.f.get());
    setfntnm(6);
    EXPECT_EQ(pg.font, other.f.get());
    EXPECT_FALSE(setfntnm(7));
    EXPECT_EQ(pg.font, other.f.get());   // the font stays as it was
    ft.fonthead = nullptr;
}

}   // namespace
