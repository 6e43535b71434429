// Rounding, drift correction and the two movements, with hand-computed cases.
// Factors are binary fractions so that every product is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/base/dvistate.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"
#include "tests/render/renderfix.h"
#include "tests/support/records.h"

namespace {

struct roundcase {
    int32_t d;
    double f;
    int16_t want;
};

TEST(Rounded, HalvesUpAndTruncatesTowardZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const roundcase cases[] = {
        {0, 0.25, 0},
        {2, 0.25, 1},           // 0.5 + 0.5: halves round up
        {1, 0.25, 0},           // 0.25 + 0.5
        {6, 0.25, 2},           // 1.5 + 0.5
        {-17, 0.1, -1},         // -1.7 + 0.5 = -1.2: toward zero
        {-12, 0.1, 0},          // -1.2 + 0.5 = -0.7
        {-2, 0.25, 0},          // -0.5 + 0.5
        {-6, 0.25, -1},         // -1.5 + 0.5
        {40000, 1.0, -25536},   // 16 bits wrap on purpose
        {65536 + 7, 1.0, 7},
        {INT32_MAX, 1e300, -1},   // saturates at 2^63 - 1, low 16 bits all ones
        {INT32_MIN, 1e300, 0},    // saturates at -2^63, low 16 bits zero
        {5, nan, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(rounded(c.d, c.f), c.want) << c.d << " * " << c.f;
}

struct driftcase {
    int16_t p;
    int32_t pos;
    int16_t want;
};

TEST(Fixdrift, PullsToTheEdgeOfTheBand) {
    const driftcase cases[] = {
        {10, 12, 10},                     // 2 pixels behind: allowed
        {10, 13, 11},                     // 3 behind: pulled to 2 behind, not to the centre
        {20, 13, 15},                     // 7 ahead: pulled to 2 ahead
        {15, 13, 15},                     // 2 ahead: allowed
        {13, 13, 13},    {-5, -10, -7},   // rounded(-10) is -9: 4 ahead, pulled to -7
        {-11, -10, -11},                  // 2 behind -9
        {-12, -10, -11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixdrift(c.p, c.pos, 1.0), c.want) << c.p << " at " << c.pos;
}

class Movement : public ::testing::Test {
protected:
    handfont font{0, 12};
    void SetUp() override {
        userecord("tsh");
        resetpage(0.125, 0.125);
    }
};

// Each move of 11 units is 1.375 pixels and rounds to 1, losing 0.375: the
// pixel position falls behind until the drift limit holds it 2 pixels behind.
struct seqcase {
    int32_t fontspace;   // 0: no font selected
    int16_t origin;
    std::vector<int16_t> want;
};

TEST_F(Movement, SmallMovesDriftUntilTheLimitLargeMovesReset) {
    const seqcase cases[] = {
        {12, 0, {1, 2, 3, 4, 5, 6, 8, 9, 10, 12}},
        {12, 100, {101, 102, 103, 104, 105, 106, 108, 109, 110, 112}},   // the origin is no drift
        {11, 0, {1, 3, 4, 6, 7, 8, 10, 11, 12, 14}},                     // |d| = fontspace: large
        {0, 0, {1, 3, 4, 6, 7, 8, 10, 11, 12, 14}},                      // no font: always exact
    };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        font.f->fontspace = c.fontspace;
        pg.font = c.fontspace ? font.f.get() : nullptr;
        dv.hhorigin = dv.vvorigin = c.origin;
        pg.hh = pg.vv = c.origin;
        std::vector<int16_t> hh, vv;
        for (size_t k = 0; k < c.want.size(); ++k) {
            movehoriz(11);
            hh.push_back(pg.hh);
        }
        // The vertical threshold is five font spaces: 11 is small for a font
        // space of 3, large for 2.
        font.f->fontspace = c.fontspace == 12 ? 3 : c.fontspace == 11 ? 2 : 0;
        for (size_t k = 0; k < c.want.size(); ++k) {
            movevert(11);
            vv.push_back(pg.vv);
        }
        EXPECT_EQ(hh, c.want) << "fontspace " << c.fontspace << " origin " << c.origin;
        EXPECT_EQ(vv, c.want) << "fontspace " << c.fontspace << " origin " << c.origin;
        EXPECT_EQ(pg.h, 110);
        EXPECT_EQ(pg.v, 110);
    }
}

// Start 2 pixels ahead of the exact point: a small move keeps the offset, a
// large one brings the pixel position back to the rounded exact position.
struct threshcase {
    bool vertical;
    int32_t fontspace;   // 0: no font
    int32_t d;
    int16_t want;
};

TEST_F(Movement, ThresholdsOfSmallMovements) {
    const threshcase
        cases
            [] =
                {
                    {false, 9, 8, 3},    // 8 < 9: small, 1 pixel added to 2
                    {false, 8, 8, 1},    // |d| = fontspace: large
                    {false, 9, -8, 2},   // -1 + 0.5 rounds to 0: no pixel movement
                    {false, 8, -8, 0},
                    {false, 0, 8, 1},
                    {true, 2, 8, 3},   // 8 < 5 * 2
                    {true, 1, 8, 1},   // 8 >= 5 * 1
                    {true, 0, 8, 1},
                    {true, 0x20000000, 8, 1},   // five font spaces formed in 32 bits are negative: large
                    {true, 0x10000000, 8, 3},
                };
    for (const auto& c : cases) {
        resetpage(0.125, 0.125);
        font.f->fontspace = c.fontspace;
        pg.font = c.fontspace ? font.f.get() : nullptr;
        pg.hh = pg.vv = 2;
        if (c.vertical)
            movevert(c.d);
        else
            movehoriz(c.d);
        EXPECT_EQ(c.vertical ? pg.vv : pg.hh, c.want)
            << (c.vertical ? "down " : "right ") << c.d << " fontspace " << c.fontspace;
        EXPECT_EQ(c.vertical ? pg.hh : pg.vv, 2);
    }
}

// necdrv's shape: half as many rows as columns per unit. 24 units are 3
// columns but 1.5 rows, which a small move rounds to 2 rows and a large one
// to the rounded exact 2; with the columns' factor a small move would add 3.
TEST_F(Movement, VerticalUsesItsOwnFactor) {
    for (int32_t fontspace : {0, 1000}) {
        resetpage(0.125, 0.0625);
        font.f->fontspace = fontspace;
        pg.font = fontspace ? font.f.get() : nullptr;
        movehoriz(24);
        movevert(24);
        EXPECT_EQ(pg.hh, 3) << "fontspace " << fontspace;
        EXPECT_EQ(pg.vv, 2) << "fontspace " << fontspace;
        movevert(8);   // 0.5 row: a small move adds 1, the exact point is row 2
        EXPECT_EQ(pg.vv, fontspace ? 3 : 2) << "fontspace " << fontspace;
    }
}

TEST_F(Movement, PositionsWrapWithoutOverflow) {
    pg.h = INT32_MAX;
    pg.v = INT32_MIN;
    movehoriz(1);
    movevert(-1);
    EXPECT_EQ(pg.h, INT32_MIN);
    EXPECT_EQ(pg.v, INT32_MAX);
    resetpage(1.0, 1.0);
    pg.font = font.f.get();
    font.f->fontspace = 100000;
    pg.hh = 32767;
    pg.h = 32767;
    movehoriz(10);   // the 16-bit pixel column wraps with the rounded exact one
    EXPECT_EQ(pg.hh, -32759);
    movehoriz(INT32_MIN);   // |d| formed without overflow: a large move
    EXPECT_EQ(pg.h, 32777 + INT32_MIN);
    EXPECT_EQ(pg.hh, rounded(pg.h, 1.0));
}

}   // namespace
