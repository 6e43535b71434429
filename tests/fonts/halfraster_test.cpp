// necdrv keeps its character rasters at half height: stored row r is the OR
// of character rows 2r and 2r + 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/raster.h"
#include "tests/fonts/fontfixture.h"

namespace {

class HalfRaster : public fontstate_test {
protected:
    std::string kind() const override { return "nec"; }   // necdrv halves its rasters
    void SetUp() override {
        fontstate_test::SetUp();
        ASSERT_TRUE(bc.halfraster);
        fake = fakeglyph{};
        putfont("360/fx.pk");
        f = addfont("fx", 1800);
        f->charfn = fakeload;
        usefont(f);
        ASSERT_NE(ft.fontfp, nullptr);
    }
    font_entry* f = nullptr;
};

TEST_F(HalfRaster, RowPairsMergeAndTheRestStaysClear) {
    struct {
        std::vector<std::string> art;
        int extra;
        std::vector<std::string> want;   // all hp rows of the raster
    } cases[] = {
        {{"#....", ".#...", "..#..", "...#.", "....#"},
         0,
         {"##...", "..##.", "....#", ".....", "....."}},
        {{"#.", ".#", "#.", "#.", ".#", ".#"}, 0, {"##", "#.", ".#", "..", "..", ".."}},
        {{"#"}, 0, {"#"}},
        // Rows past the box (a malformed font) are dropped, not merged.
        {{"#..", ".#.", "..#"}, 5, {"##.", "..#", "..."}},
    };
    int c = 0;
    for (auto& k : cases) {
        fake.art = k.art;
        fake.extra = k.extra;
        char_entry& ce = f->ch[c];
        ce.wp = static_cast<int16_t>(k.art[0].size());
        ce.hp = static_cast<int16_t>(k.art.size());
        loadchar(f, c);
        ASSERT_NE(ce.raster, nullptr);
        EXPECT_EQ(rasterart(ce.raster, ce.wp, ce.hp, ce.wp), k.want) << "case " << c;
        ++c;
    }
}

TEST_F(HalfRaster, AllocatedForTheFullHeight) {
    fake.art = std::vector<std::string>(5, std::string(40, '#'));
    f->ch[9].wp = 40;
    f->ch[9].hp = 5;
    loadchar(f, 9);
    EXPECT_EQ(rs.rasterused, 10);   // 5 rows of 2 words
}

}   // namespace
