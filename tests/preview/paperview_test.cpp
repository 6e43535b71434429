// The paper view: what each program prints comes out as it looks on paper.
// A rule, which tshdrv and necdrv fire as dot, gap, dot, gap, is a solid
// black bar of its size in inches; a character of cmr10 lands where
// dvipng's rendering of the same DVI page at the same resolution has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/preview/previewfix.h"

namespace {

constexpr int DPI = 300;

struct box { double left, top, right, bottom; };   // inches

// The rule of page 1 of preview_marks: 2in x 0.5in, its top left corner
// (1in, 2in) from the DVI origin.
box ruleonpaper(const printerrun& p)
{
    double x = originx(p), y = originy(p), s = p.scale;
    return {x + 1 * s, y + 2 * s, x + 3 * s, y + 2.5 * s};
}

// Share of set dots along the rule's middle line in the dots view: about
// one half where the printer leaves every other dot out.
double dotsalong(const std::string& dir, const std::string& stream, const printerrun& p)
{
    runresult r = dotpreview({"-q", "--printer", p.name, "--view", "dots", "--pages", "1", stream, dir});
    EXPECT_EQ(r.status, 0) << r.err;
    pngpicture d = readpng(dir + "/preview_marks-1.png");
    box b = ruleonpaper(p);
    int y = int((b.top + b.bottom) / 2 * p.ydpi);
    int x0 = int(b.left * p.xdpi) + 2, x1 = int(b.right * p.xdpi) - 2, set = 0;
    for (int x = x0; x < x1; x++)
        set += d.at(x, y) == 0;
    return double(set) / (x1 - x0);
}

TEST(PaperView, RuleOfEachProgramIsASolidBarOfItsSize)
{
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, "preview_marks");
        std::string dir = tempdir();
        double along = dotsalong(dir, stream, p);
        if (p.name == std::string("tos") || p.name == std::string("nec"))
            EXPECT_NEAR(along, 0.5, 0.02) << "the adjacent-dot suppression is not in the stream";
        else
            EXPECT_GT(along, 0.99);
        runresult r = dotpreview({"-q", "--printer", p.name, "--pages", "1", stream, dir});
        ASSERT_EQ(r.status, 0) << r.err;
        pngpicture pic = readpng(dir + "/preview_marks-1.png");
        ASSERT_EQ(pic.w, 2550);
        ASSERT_EQ(pic.h, 3300);
        EXPECT_EQ(pic.depth, 8);
        EXPECT_EQ(pic.xppm, uint32_t(std::lround(DPI / 0.0254)));
        inkspot all = inkin(pic, 0, 0, pic.w, pic.h);
        box want = ruleonpaper(p);
        // Extent of the pixels darker than half, against the rule's size;
        // a dot of the 180-dpi grid is 0.0056in.
        EXPECT_NEAR(all.left / double(DPI), want.left, 0.012);
        EXPECT_NEAR((all.right + 1) / double(DPI), want.right, 0.012);
        EXPECT_NEAR(all.top / double(DPI), want.top, 0.012);
        EXPECT_NEAR((all.bottom + 1) / double(DPI), want.bottom, 0.012);
        // Inside, 0.02in from its edges, the bar is black all over.
        int m = int(0.02 * DPI);
        inkspot in = inkin(pic, all.left + m, all.top + m, all.right + 1 - m, all.bottom + 1 - m);
        double area = double(all.right + 1 - all.left - 2 * m) * (all.bottom + 1 - all.top - 2 * m);
        EXPECT_GT(in.ink / area, 0.99) << "mean darkness";
        int lightest = 0;
        for (int y = all.top + m; y <= all.bottom - m; y++)
            for (int x = all.left + m; x <= all.right - m; x++)
                lightest = std::max(lightest, pic.at(x, y));
        EXPECT_LT(lightest, 40) << "a light hole inside the bar";
        std::printf("%s: bar %.4f-%.4f x %.4f-%.4f in (rule %.4f-%.4f x %.4f-%.4f), mean darkness %.4f, "
                    "lightest grey %d\n",
                    p.name, all.left / double(DPI), (all.right + 1) / double(DPI), all.top / double(DPI),
                    (all.bottom + 1) / double(DPI), want.left, want.right, want.top, want.bottom,
                    in.ink / area, lightest);
    }
}

}  // namespace
