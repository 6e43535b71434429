// The paper view: what each program prints comes out as it looks on paper.
// A rule, which the printers fire as dot, gap, dot, gap, is a solid
// black bar of its size in inches; a character of cmr10 lands where
// dvipng's rendering of the same DVI page at the same resolution has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tests/preview/previewfix.h"

namespace {

constexpr int DPI = 300;

struct box {
    double left, top, right, bottom;
};   // inches

// The rule of page 1 of preview_marks: 2in x 0.5in, its top left corner
// (1in, 2in) from the DVI origin.
box ruleonpaper(const printerrun& p) {
    double x = originx(p), y = originy(p), s = p.scale;
    return {x + 1 * s, y + 2 * s, x + 3 * s, y + 2.5 * s};
}

// Share of set dots along the rule's middle line in the dots view: about
// one half where the printer leaves every other dot out.
double dotsalong(const std::string& dir, const std::string& stream, const printerrun& p) {
    runresult r =
        dotpreview({"-q", "--printer", p.name, "--view", "dots", "--pages", "1", stream, dir});
    EXPECT_EQ(r.status, 0) << r.err;
    pngpicture d = readpng(dir + "/" + pngname("preview_marks", p.name, 1));
    box b = ruleonpaper(p);
    int y = int((b.top + b.bottom) / 2 * p.ydpi);
    int x0 = int(b.left * p.xdpi) + 2, x1 = int(b.right * p.xdpi) - 2, set = 0;
    for (int x = x0; x < x1; x++) set += d.at(x, y) == 0;
    return double(set) / (x1 - x0);
}

TEST(PaperView, RuleOfEachProgramIsASolidBarOfItsSize) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, "preview_marks");
        std::string dir = tempdir();
        double along = dotsalong(dir, stream, p);
        // tshdrv and necdrv leave every other dot out of the stream; epsdrv
        // sends them all and the printer strikes every other one; necdrv -h
        // at 180 dpi strikes them all.
        if (p.name != std::string("nec180"))
            EXPECT_NEAR(along, 0.5, 0.02) << "a pin fired in neighbouring columns";
        else
            EXPECT_GT(along, 0.99);
        runresult r = dotpreview({"-q", "--printer", p.name, "--pages", "1", stream, dir});
        ASSERT_EQ(r.status, 0) << r.err;
        pngpicture pic = readpng(dir + "/" + pngname("preview_marks", p.name, 1));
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
        std::printf(
            "%s: bar %.4f-%.4f x %.4f-%.4f in (rule %.4f-%.4f x %.4f-%.4f), mean darkness %.4f, "
            "lightest grey %d\n",
            p.name, all.left / double(DPI), (all.right + 1) / double(DPI), all.top / double(DPI),
            (all.bottom + 1) / double(DPI), want.left, want.right, want.top, want.bottom,
            in.ink / area, lightest);
    }
}

// Page 3 of preview_marks by dvipng at 300 dpi on a letter sheet, the DVI
// origin 1in from the top left corner (-O) as in the programs. dvipng finds
// cmr10 through kpathsea; whatever it makes goes below the test's folder.
pngpicture dvipngpage3(const std::string& dir) {
    std::string cmd = "cd '" + dir + "' && TEXMFVAR='" + dir + "/texmfvar' TEXMFCACHE='" + dir +
                      "/texmfvar' HOME='" + dir +
                      "' dvipng -q -D 300 -T 8.5in,11in -O 1in,1in -p 3 -l 3 -o ref%d.png '" +
                      testdata("docs/preview_marks.dvi") + "' 2>&1";
    std::string out = shellout(cmd);
    if (!fileexists(dir + "/ref3.png")) throw std::runtime_error("dvipng made no picture: " + out);
    return readpng(dir + "/ref3.png");
}

// The ink of one character: the darkness-weighted centre in a window of
// 0.6in around where it should stand, in inches.
inkspot charnear(const pngpicture& pic, double x, double y) {
    int x0 = int((x - 0.3) * DPI), y0 = int((y - 0.3) * DPI);
    inkspot s = inkin(pic, x0, y0, x0 + int(0.6 * DPI), y0 + int(0.6 * DPI));
    s.cx /= DPI, s.cy /= DPI;
    return s;
}

// The characters of page 3: H at (0.5in, 0.75in) from the DVI origin, M at
// (5in, 7.5in); the windows are centred a little right of and above each
// reference point, on the glyph.
TEST(PaperView, Cmr10CharacterLandsWhereDvipngPutsIt) {
    std::string dir = tempdir();
    pngpicture ref = dvipngpage3(dir);
    const double chars[][2] = {{0.5 + 0.1, 0.75 - 0.1}, {5 + 0.13, 7.5 - 0.1}};
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, "preview_marks"), out = tempdir();
        runresult r = dotpreview({"-q", "--printer", p.name, "--pages", "3", stream, out});
        ASSERT_EQ(r.status, 0) << r.err;
        pngpicture pic = readpng(out + "/" + pngname("preview_marks", p.name, 3));
        for (const auto& c : chars) {
            inkspot want = charnear(ref, 1 + c[0], 1 + c[1]);
            ASSERT_GT(want.ink, 100) << "no character in dvipng's picture";
            // dvipng's place, relative to the DVI origin, as this printer
            // puts it on paper.
            double wx = originx(p) + (want.cx - 1) * p.scale,
                   wy = originy(p) + (want.cy - 1) * p.scale;
            inkspot got = charnear(pic, wx, wy);
            double dx = (got.cx - wx) * DPI, dy = (got.cy - wy) * DPI;
            std::printf(
                "%s: char at (%.4f, %.4f) in, dvipng's place (%.4f, %.4f) in: %+.2f, %+.2f pixels; "
                "ink %.0f against %.0f\n",
                p.name, got.cx, got.cy, wx, wy, dx, dy, got.ink, want.ink * p.scale * p.scale);
            // Within 2 pixels; 3 across for tshdrv, whose dots are 1.67
            // pixels wide and whose adjacent-dot suppression takes the
            // right-hand dot of each pair away, moving a stem's ink left
            // (measured: 2.5 pixels left for both characters).
            EXPECT_LE(std::fabs(dx), p.name == std::string("tos") ? 3.0 : 2.0);
            EXPECT_LE(std::fabs(dy), 2.0);
        }
    }
}

}   // namespace
