// Movements and rules at TeX's own units (magnification 1000, no -m), through
// each program's conversion factors as the postamble reader sets them: the
// vertical factor of each program shows in rows against columns. Built once
// per program.
#include <gtest/gtest.h>

#include <string>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/dvi/postamble.h"
#include "core/front/defaults.h"
#include "core/front/switches.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"
#include "core/render/setchar.h"
#include "tests/render/renderfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/records.h"

namespace {

// Run against each back end: its program's resolution each way.
struct units : eachrecord {};

constexpr int32_t INCH180 = 26313;   // 1/180 inch in scaled points, rounded
constexpr int32_t TENPT = 655360;

struct unitcase {
    const char* prog;
    int16_t col180, row180;   // pixels for 1/180 inch right and down
    int16_t col10, row10;     // for 10 points
    int16_t colm10, rowm10;   // for -10 points: truncated toward zero after + 0.5
    int16_t rulew, ruleh;     // a 10pt x 10pt rule, rounded up each way
};

// 166.6 x 166.6, 240 x 216 and 360 x 180 pixels per inch at 1000.
const unitcase cases[] = {
    {"tsh", 1, 1, 23, 23, -22, -22, 24, 24},
    {"eps", 1, 1, 33, 30, -32, -29, 34, 30},
    {"nec", 2, 1, 50, 25, -49, -24, 50, 25},
};

const unitcase& mine() {
    for (const auto& c : cases)
        if (std::string(c.prog) == bc.progkind) return c;
    return cases[0];
}

// The factors from a real postamble in TeX's units.
void texunits() {
    resetpage();
    setdefs();
    sw.quiet = true;
    sw.preload = false;
    dviwriter w;
    w.bop().eop().post();
    opendvi(w.bytes());
    readpost();
}

TEST_P(units, MovementsInRowsAndColumns) {
    const unitcase& c = mine();
    ASSERT_EQ(std::string(c.prog), bc.progkind);
    struct move {
        int32_t d;
        int16_t col, row;
    } moves[] = {
        {INCH180, c.col180, c.row180}, {TENPT, c.col10, c.row10}, {-TENPT, c.colm10, c.rowm10}};
    for (const auto& m : moves) {
        texunits();
        movehoriz(m.d);
        movevert(m.d);
        EXPECT_EQ(pg.hh, m.col) << bc.progkind << " right " << m.d;
        EXPECT_EQ(pg.vv, m.row) << bc.progkind << " down " << m.d;
    }
}

TEST_P(units, RuleHeightInRowsWidthInColumns) {
    const unitcase& c = mine();
    texunits();
    pg.vv = 500;
    dorule(TENPT, TENPT, true);
    EXPECT_EQ(inkcount(), c.rulew * c.ruleh) << bc.progkind;
    // Rows bottom - 1 to bottom + ruleh, columns 0 to rulew: the rule grows
    // up and right from the reference point.
    int bottom = bc.pageh - 500;
    std::string blank = std::string(c.rulew + 1, '.') + "\n", want = blank;
    for (int r = 0; r < c.ruleh; ++r) want += std::string(c.rulew, '#') + ".\n";
    want += blank;
    EXPECT_EQ(art(bottom + c.ruleh, bottom - 1, 0, c.rulew), want) << bc.progkind;
    EXPECT_EQ(pg.h, TENPT);
    EXPECT_EQ(pg.hh, c.rulew);   // the rule's own width: within the drift limit
}

EACHRECORD(units);

}   // namespace
