// One DVI page with characters and rules at and beyond every edge of the
// page, and positions whose 16-bit pixel values wrap, interpreted into each
// program's own store and compared with a model of the page. Built once per
// program; epsdrv's store stops the run at a glyph outside it, so there the
// page holds rules only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/front/switches.h"
#include "core/render/page.h"
#include "tests/render/renderfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/records.h"

namespace {

// Run against each back end: the edges of its page layout.
struct edges : eachrecord {};

constexpr int UNIT = 8;   // DVI units per pixel: conv = 0.125 both ways
constexpr int GW = 70, GH = 40, GOFF = 20;

int16_t w16(int v) { return (int16_t)(uint16_t)(v & 0xffff); }

// Whole pixels k*UNIT from the origin: amount + 0.5 truncated toward zero,
// so a negative whole number of pixels comes one pixel short.
int16_t px(int32_t d) {
    int k = d / UNIT;
    return w16(k < 0 ? k + 1 : k);
}

struct spot {
    int32_t x, y;   // DVI units from the page origin
};

// The glyph: GW x GH black pixels with the reference point GOFF columns in
// and GOFF rows down; necdrv stores it at half height.
void givechar(handfont& font) {
    glyph g;
    int stored = bc.halfraster ? (GH + 1) / 2 : GH;
    g.rows.assign(GH, std::string(GW, '.'));
    for (int r = 0; r < stored; ++r) g.rows[r] = std::string(GW, '#');
    g.xoffp = GOFF;
    g.yoffp = GOFF;
    g.dxp = GW;
    g.tfmw = UNIT * GW;
    font.give(66, g);
}

void paintglyph(pagemodel& m, int hh, int vv) {
    bool onpage = (uint16_t)w16(hh - GOFF + GW) <= bc.pagew && hh >= 0 && vv >= 0 && vv <= bc.pageh;
    if (!onpage || !bc.clipglyphs) return;
    int ycp = bc.pageh - vv, xcorner = hh - GOFF;
    int n = bc.halfraster ? (GH + 1) / 2 : GH;
    int top = bc.halfraster ? ycp - (GH - GOFF) / 2 + n - 1 : ycp + GOFF;
    for (int k = 0; k < n; ++k)
        for (int x = 0; x < GW; ++x)
            if (xcorner + 32 * (x / 32) >= 0) m.set(top - k, xcorner + x);
}

void paintrule(pagemodel& m, int hh, int vv, int w, int h) {
    int bottom = w16(bc.pageh - vv);
    for (int r = bottom; r < bottom + h; ++r)
        for (int c = hh; c < hh + w; ++c) m.set(r, c);
}

TEST_P(edges, CharactersAndRulesBeyondEveryEdgeStayInsideTheStore) {
    resetpage(1.0 / UNIT, 1.0 / UNIT);
    sw.quiet = true;
    handfont font(0, 1000, "edgefont");
    ft.fonthead = font.f.get();
    givechar(font);
    const int W = bc.pagew, H = bc.pageh;
    std::vector<spot> spots;
    for (int y : {0, 10, H - 10, H, H + 1, -5})
        for (int x : {0, 5, W - 1, W, -30, -45}) spots.push_back({UNIT * x, UNIT * y});
    spots.push_back({UNIT * 40000, UNIT * 100});    // hh wraps to -25536
    spots.push_back({UNIT * 70000, UNIT * 100});    // hh wraps to 4464
    spots.push_back({0, UNIT * 66000});             // vv wraps to 464
    spots.push_back({UNIT * 100, -UNIT * 65536});   // -65535 wraps to 1

    dviwriter w;
    int32_t at = (int32_t)w.pos();
    w.bop().fnt(0);
    pagemodel want;
    for (const spot& s : spots) {
        w.push().right(s.x, 4).down(s.y, 4);
        if (bc.clipglyphs) w.put(66, 1);
        w.setrule(UNIT * 30, UNIT * 40).putrule(INT32_MAX, INT32_MAX).pop();
        int hh = px(s.x), vv = px(s.y);
        paintglyph(want, hh, vv);
        paintrule(want, hh, vv, 40, 30);
    }
    w.eop().post();
    opendvi(w.bytes());
    prtpage(at);
    ft.fonthead = nullptr;

    EXPECT_EQ(pagediff(want, pagemodel::fromstore()), "");
    // Every corner of the page is inked by some rule.
    for (int row : {0, H - 1})
        for (int col : {0, W - 1}) EXPECT_EQ(art(row, row, col, col), "#\n") << row << "," << col;
}

EACHRECORD(edges);

}   // namespace
