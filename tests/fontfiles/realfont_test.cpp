// Real fonts made by METAFONT (fixture "fonts"): the GF file and the PK file
// that gftopk made from it give every character the same ink around its
// reference point, the same TFM width and escapement; GF boxes, PK headers
// and the ink agree with what gftype and pktype print; a PXL file written
// from the decoded glyphs reads back to the same rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/gf.h"
#include "core/fonts/pk.h"
#include "core/fonts/pxl.h"
#include "core/fonts/reldfont.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/fontfiles/pxlwrite.h"
#include "tests/support/runprog.h"

namespace {

const char* const FONTS[] = {"cmr10",  "cmmi10", "cmsy10", "cmex10", "cmbx10",
                             "cmti10", "cmtt10", "cmr5",   "cmsy5"};

// The directory the program looks in at its base resolution.
std::string fontpath(const std::string& name, const char* ext) {
    // Magnification 1000 corresponds to 200 dots per inch, so the resolution is a fifth of it;
    // adding 2 rounds to the nearest integer. A base of 833 gives 835 / 5 = 167, where plain
    // division would give 166.
    int dpi = (bc.basemag + 2) / 5;
    return testdata("fonts") + "/" + std::to_string(dpi) + "/" + name + "." + ext;
}

// A copy of one character's record and raster, since the next file loaded replaces both the font's
// records and the caught rows. The raster is kept three ways: as a picture for comparing, as words
// for pxlwrite, and as ink positions that do not depend on the box.
struct glyph {
    int16_t wp, hp, xoffp, yoffp, dxp;
    int32_t tfmw, dx, fontpos;
    std::vector<std::string> rows;
    std::vector<std::vector<uint32_t>> words;
    ink black;
};
using glyphs = std::map<int, glyph>;

class realfont_test : public fontfile_test {
protected:
    // Every character of the file, decoded by the font's own loader.
    glyphs readall(const std::string& path) {
        usefile(path);
        std::string err = stderrof([this] { EXPECT_EQ(reldfont(font), 0); });
        EXPECT_EQ(err, "") << path;
        glyphs out;
        for (int c = 0; c < 256; ++c) {
            const char_entry& e = font->ch[c];
            if (e.fontpos < 0) continue;
            // Rows caught for the preceding character would otherwise mix with this one's.
            clearcaught();
            EXPECT_EQ(font->charfn(rd, c, catchrow), 0) << path << " " << c;
            // The values are matched to the fields by position, so this list must follow the
            // declaration order of glyph. The words and the ink are filled in afterwards.
            glyph g{e.wp, e.hp,      e.xoffp,         e.yoffp, e.dxp, e.tfmw,
                    e.dx, e.fontpos, art(e.wp, e.hp), {},      {}};
            for (int r = 0; r < e.hp; ++r) g.words.push_back(caught.rows[r]);
            // The offsets move the ink to coordinates around the reference point, so glyphs with
            // different boxes can be compared.
            g.black = inkof(g.rows, e.xoffp, e.yoffp);
            out[c] = g;
        }
        return out;
    }
};

// gftype -m: the boxes, each row's paint runs as gftype reads them from the
// commands ("(d)" white, "d" black), and the postamble's locators. (Its
// -images picture is not used: it drops pixels of some last rows.)
struct gftypechar {
    int minm = 0, maxm = 0, minn = 0, maxn = 0;
    ink black;
    // A loc still at -1 means that the postamble listed no locator for the character, which cannot
    // match a loaded character's fontpos.
    int32_t dx = 0, width = 0, loc = -1;
};

// Walks one row from column m, where each run moves m on and black runs also leave ink. "2(3)1"
// from m = 0 inks columns 0 and 1, skips 2 to 4 and inks 5. GF rows count upward and raster rows
// downward, hence -n.
void paintruns(gftypechar& g, const std::string& runs, int m, int n) {
    static const std::regex run(R"(\((\d+)\)|(\d+))");
    for (std::sregex_iterator it(runs.begin(), runs.end(), run), e; it != e; ++it) {
        int d = std::stoi((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        if (!(*it)[1].matched)
            for (int k = 0; k < d; ++k) g.black.insert({m + k, -n});
        m += d;
    }
}

// Works as a small state machine over the printed lines: a "beginning of char" line sets cur, the
// row lines after it add ink to that character, and the postamble's locators add its widths and
// position.
std::map<int, gftypechar> gftype(const std::string& path) {
    std::map<int, gftypechar> out;
    std::istringstream in(shellout("gftype -m '" + path + "'"));
    std::regex boc(R"(^\d+: beginning of char (\d+): (-?\d+)<=m<=(-?\d+) (-?\d+)<=n<=(-?\d+))");
    // Group 2 is the number of a newrow command, group 3 the row n and group 4 the paint runs. The
    // last is optional, and a row without it adds no ink.
    std::regex row(R"(^(?:\(initially|\d+: (newrow (\d+)|skip\d)).*n=(-?\d+)\)(?: paint (.*))?$)");
    std::regex loc(R"(^Character (\d+): dx (-?\d+) \(.*\), width (-?\d+) \(.*\), loc (\d+))");
    std::string line;
    std::smatch m;
    int cur = -1;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, boc)) {
            cur = std::stoi(m[1]);
            gftypechar& g = out[cur];
            g.minm = std::stoi(m[2]), g.maxm = std::stoi(m[3]), g.minn = std::stoi(m[4]),
            g.maxn = std::stoi(m[5]);
        } else if (cur >= 0 && std::regex_search(line, m, row)) {
            gftypechar& g = out[cur];
            // A first row or a row after a skip starts at the left edge of the box, while newrow k
            // starts k columns further right: with minm = 2, "newrow 4" starts at column 6.
            int start = g.minm;
            std::string runs = m[4];
            if (m[2].matched) start += std::stoi(m[2]);   // new_row_k
            paintruns(g, runs, start, std::stoi(m[3]));
        } else if (std::regex_search(line, m, loc)) {
            gftypechar& g = out[std::stoi(m[1])];
            g.dx = std::stoi(m[2]), g.width = std::stoi(m[3]), g.loc = std::stoi(m[4]);
            // The locators end the character data, so no later line may add ink to the last
            // character.
            cur = -1;
        }
    }
    return out;
}

struct pktypechar {
    int32_t pos = -1, tfm = 0, dx = 0;
    int h = 0, w = 0, xoff = 0, yoff = 0;
};

// Each flag line names the character that the following width and box lines belong to, so cur
// stays set until the next flag line.
std::map<int, pktypechar> pktype(const std::string& path) {
    std::map<int, pktypechar> out;
    std::istringstream in(shellout("pktype '" + path + "'"));
    std::regex flag(R"(^(\d+):\s+Flag byte = \d+\s+Character = (\d+))");
    std::regex tfm(R"(TFM width = (-?\d+)\s+dx = (-?\d+))");
    std::regex box(R"(Height = (\d+)\s+Width = (\d+)\s+X-offset = (-?\d+)\s+Y-offset = (-?\d+))");
    std::string line;
    std::smatch m;
    int cur = -1;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, flag)) {
            cur = std::stoi(m[2]);
            out[cur].pos = std::stoi(m[1]);
        } else if (cur >= 0 && std::regex_search(line, m, tfm)) {
            out[cur].tfm = std::stoi(m[1]), out[cur].dx = std::stoi(m[2]);
        } else if (cur >= 0 && std::regex_search(line, m, box)) {
            out[cur].h = std::stoi(m[1]), out[cur].w = std::stoi(m[2]);
            out[cur].xoff = std::stoi(m[3]), out[cur].yoff = std::stoi(m[4]);
        }
    }
    return out;
}

// Sizes and offsets are not compared, because a GF box may be larger than the ink inside it. The
// ink sets are equal whenever the same pixels lie around the reference point.
TEST_P(realfont_test, GfAndPkPutTheSameInk) {
    for (const char* name : FONTS) {
        SCOPED_TRACE(name);
        glyphs gf = readall(fontpath(name, "gf"));
        glyphs pk = readall(fontpath(name, "pk"));
        ASSERT_EQ(gf.size(), pk.size());
        // Two files that both failed to load would agree with each other; this minimum and the
        // count of inked characters below rule that out.
        ASSERT_GE(gf.size(), 128u);
        int inked = 0;
        for (auto& [c, g] : gf) {
            SCOPED_TRACE(c);
            // Checked before pk[c], which would insert an empty glyph for a missing code.
            ASSERT_EQ(pk.count(c), 1u);
            const glyph& p = pk[c];
            EXPECT_EQ(g.tfmw, p.tfmw);
            EXPECT_EQ(g.dx, p.dx);
            EXPECT_EQ(g.dxp, p.dxp);
            EXPECT_EQ(g.black, p.black);
            inked += !g.black.empty();
        }
        EXPECT_GT(inked, 100);
    }
}

// Together with the comparison of GF and PK ink, this ties the PK ink to gftype's reading as well.
TEST_P(realfont_test, GfAgreesWithGftype) {
    for (const char* name : FONTS) {
        SCOPED_TRACE(name);
        std::string path = fontpath(name, "gf");
        glyphs gf = readall(path);
        std::map<int, gftypechar> ref = gftype(path);
        ASSERT_EQ(ref.size(), gf.size());
        for (auto& [c, r] : ref) {
            SCOPED_TRACE(c);
            ASSERT_EQ(gf.count(c), 1u);
            const glyph& g = gf[c];
            // Both bounds of a GF box are inclusive: minm = 2 and maxm = 11 make 10 columns with
            // xoffp = -2. The offset yoffp counts rows from the top of the box down to the
            // reference point, which is maxn.
            EXPECT_EQ(g.wp, r.maxm - r.minm + 1);
            EXPECT_EQ(g.hp, r.maxn - r.minn + 1);
            EXPECT_EQ(g.xoffp, -r.minm);
            EXPECT_EQ(g.yoffp, r.maxn);
            EXPECT_EQ(g.dx, r.dx);
            EXPECT_EQ(g.tfmw, r.width);   // scaledsize 2^20: the fix_word itself
            EXPECT_EQ(g.fontpos, r.loc);
            EXPECT_EQ(g.black, r.black);
        }
    }
}

// pktype prints the header values as the reader stores them, so they compare without conversion.
// The recorded position is that of the character's flag byte.
TEST_P(realfont_test, PkAgreesWithPktype) {
    for (const char* name : FONTS) {
        SCOPED_TRACE(name);
        std::string path = fontpath(name, "pk");
        glyphs pk = readall(path);
        std::map<int, pktypechar> ref = pktype(path);
        ASSERT_EQ(ref.size(), pk.size());
        for (auto& [c, r] : ref) {
            SCOPED_TRACE(c);
            const glyph& p = pk[c];
            EXPECT_EQ(p.fontpos, r.pos);
            EXPECT_EQ(p.tfmw, r.tfm);
            EXPECT_EQ(p.dx, r.dx);
            EXPECT_EQ(p.wp, r.w);
            EXPECT_EQ(p.hp, r.h);
            EXPECT_EQ(p.xoffp, r.xoff);
            EXPECT_EQ(p.yoffp, r.yoff);
        }
    }
}

// The font's PK file read with a real scaled size: TFM widths in DVI units
// and escapements for both formats.
TEST_P(realfont_test, WidthsScaleWithTheFont) {
    // 655360 is 10 points of 65536 scaled points each; 12 points are 786432.
    const int32_t s = 655360 * 12 / 10;   // 10-point font at 12 points
    usefile(fontpath("cmr10", "pk"), 0, s);
    ASSERT_EQ(reldfont(font), 0);
    std::map<int, pktypechar> ref = pktype(fontpath("cmr10", "pk"));
    // The expected width is the fix_word times the scaled size over 2^20, truncated: 2^19 gives
    // 393216. The product needs 64 bits, as 2^19 * 786432 is far beyond 32.
    for (auto& [c, r] : ref)
        EXPECT_EQ(font->ch[c].tfmw, static_cast<int32_t>(int64_t(r.tfm) * s / (1 << 20))) << c;
}

// GF glyphs written as a PXL file read back to the same rows.
TEST_P(realfont_test, PxlFromGfGlyphsReadsTheSame) {
    for (const char* name : {"cmr10", "cmsy10", "cmex10"}) {
        SCOPED_TRACE(name);
        glyphs gf = readall(fontpath(name, "gf"));
        std::vector<pxlglyph> list;
        // A PXL directory has room for codes 0 to 127 only, so higher GF codes are left out here
        // and skipped again in the comparison. The tfmw values can be written as they are, because
        // readall loads at a scaled size of 2^20, which leaves the fix_word unchanged.
        for (auto& [c, g] : gf)
            if (c < 128) list.push_back({c, g.wp, g.hp, g.xoffp, g.yoffp, g.tfmw, g.words});
        pxlopts o;
        o.mag = bc.basemag;
        std::vector<int32_t> at;
        // Set before the font is loaded, since the reader works out dxp from it while it fills the
        // records.
        dv.conv = 0.00025;
        usebytes(pxlwrite(list, o, &at));
        ASSERT_EQ(stderrof([this] { EXPECT_EQ(reldfont(font), 0); }), "");
        EXPECT_EQ(font->format, fontformat::pxl);
        EXPECT_EQ(font->filemag, bc.basemag);
        for (auto& [c, g] : gf) {
            if (c >= 128) continue;
            SCOPED_TRACE(c);
            const char_entry& e = font->ch[c];
            EXPECT_EQ(e.wp, g.wp);
            EXPECT_EQ(e.hp, g.hp);
            EXPECT_EQ(e.xoffp, g.xoffp);
            EXPECT_EQ(e.yoffp, g.yoffp);
            EXPECT_EQ(e.tfmw, g.tfmw);
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): the readers' rounding, not lround's
            EXPECT_EQ(e.dxp, static_cast<int16_t>(g.tfmw * 0.00025 + 0.5));
            clearcaught();
            EXPECT_EQ(charpxl(rd, c, catchrow), 0);
            EXPECT_EQ(art(e.wp, e.hp), g.rows);
        }
    }
}

EACHRECORD(realfont_test);

}   // namespace
