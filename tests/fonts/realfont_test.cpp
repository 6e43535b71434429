// Fonts made by METAFONT (fixture "fonts"): found by the walk, read through
// the loading step and stored as rasters, each glyph checked against the
// picture that gftype, an independent reader, draws from the GF file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontdef.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/raster.h"
#include "core/front/switches.h"
#include "tests/fonts/fontfixture.h"
#include "tests/support/runprog.h"

namespace {

// Each test writes one font definition to a temporary DVI stream, lets readfont find and open the
// font, and has loadchar store its characters. The rasters are turned back into text rows and
// compared with rows parsed from gftype's output, trailing white removed on both sides. Where the
// record stores half-height rasters, the expected picture is folded two rows into one first. Paths
// and magnifications follow bc.basemag: 833 goes with directory 167, other values with a fifth of
// themselves, such as 1200 with 240.
int basedpi() { return bc.basemag == 833 ? 167 : bc.basemag / 5; }

// gftype's pictures of the characters of a GF file: code -> rows ('#', '.').
std::vector<std::string> gftypeart(const std::string& gf, int code) {
    std::string cmd = "gftype -images '" + gf + "' 2>&1";
    // The deleter closes the pipe on every way out and is not called for a null pointer. If popen
    // fails, the loop is skipped and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::vector<std::string> rows;
    // fgets returns a longer line in pieces, and each piece would count as a row of the picture.
    char line[4096];
    std::string begin = "beginning of char " + std::to_string(code) + "\n";
    bool in = false, picture = false;
    while (p && std::fgets(line, sizeof line, p.get())) {
        std::string s(line);
        if (!in) {
            // The text must end the line, newline included, so a search for character 6 does not
            // stop at character 65.
            size_t at = s.find(": " + begin);
            in = at != std::string::npos && s.size() == at + 2 + begin.size();
            continue;
        }
        // Two lines with this start enclose the picture: the first opens it, the second ends the
        // reading.
        if (s.rfind(".<--", 0) == 0) {
            if (picture) break;
            picture = true;
            continue;
        }
        if (!picture) continue;
        // The newline goes first, or the next step would turn it into a white pixel.
        if (!s.empty() && s.back() == '\n') s.pop_back();
        for (char& c : s) c = c == '*' ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

std::vector<std::string> trimmed(std::vector<std::string> rows) {
    // For an all-white row find_last_not_of returns npos; adding 1 wraps to 0 and the whole row is
    // erased.
    for (std::string& r : rows) r.erase(r.find_last_not_of('.') + 1);
    return rows;
}

// necdrv's half-height form of a picture: rows 2r and 2r + 1 ORed.
std::vector<std::string> halved(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (size_t r = 0; r < rows.size(); r += 2) {
        // An odd last row is paired with an empty one, so 5 rows give 3, the (hp + 1) / 2 that
        // drawn expects.
        std::string a = rows[r], b = r + 1 < rows.size() ? rows[r + 1] : "";
        // Trimmed rows differ in length, and b may reach further right than a. Widening a first
        // keeps a[i] in range: "#" and "..#" give "#.#".
        if (b.size() > a.size()) a.resize(b.size(), '.');
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] == '#') a[i] = '#';
        out.push_back(a);
    }
    return out;
}

class RealFont : public fontstate_each {
protected:
    void SetUp() override {
        fontstate_test::SetUp();
        sw.fontdir = testdata("fonts") + "/";
        fonts = testdata("fonts");
    }
    void TearDown() override {
        fontstate_test::TearDown();
        if (dv.dvistream) std::fclose(dv.dvistream);
        // Cleared so that define in the next test does not close the stream a second time.
        dv.dvistream = nullptr;
    }
    // readfont of cmr10-style definition at design size times ratio 1.
    font_entry* define(const std::string& name, int32_t s = 655360) {
        std::string b;
        auto put = [&](uint32_t v, int n) {
            // DVI numbers are stored high byte first: 655360 in four bytes is 00 0A 00 00.
            for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        // The fields follow the DVI order: checksum, scaled size, design size, length of the area,
        // length of the name, name. Scaled over design size is the magnification, so 786432 /
        // 655360 is 1.2.
        put(0, 4);
        put(static_cast<uint32_t>(s), 4);
        put(655360, 4);
        put(0, 1);
        put(static_cast<uint32_t>(name.size()), 1);
        b += name;
        if (dv.dvistream) std::fclose(dv.dvistream);
        dv.dvistream = std::tmpfile();
        std::fwrite(b.data(), 1, b.size(), dv.dvistream);
        // A stream needs repositioning between writing and reading, and readfont must start at the
        // first byte.
        std::rewind(dv.dvistream);
        err = stderrof([&] { readfont(1); });
        return ft.fonthead;
    }
    std::vector<std::string> drawn(font_entry* f, int code) {
        loadchar(f, code);
        const char_entry& ce = f->ch[code];
        if (!ce.raster) return {};
        int rows = bc.halfraster ? (ce.hp + 1) / 2 : ce.hp;
        return trimmed(rasterart(ce.raster, ce.wp, rows, ce.wp));
    }
    std::string fonts, err;
};

TEST_P(RealFont, GlyphsMatchGftypeThroughPkAndGf) {
    std::string gf = fonts + "/" + std::to_string(basedpi()) + "/cmr10.gf";
    for (int gfonly : {0, 1}) {
        if (gfonly) {
            sw.gfpos = 0;
            // With PK and PXL out of the search, the second pass has to open the GF file of the
            // same font.
            sw.pkpos = sw.pxlpos = -1;
        }
        font_entry* f = define("cmr10");
        ASSERT_EQ(err, "") << err;
        std::string ext = gfonly ? ".gf" : ".pk";
        EXPECT_EQ(std::string(f->filename),
                  sw.fontdir + std::to_string(basedpi()) + "\\cmr10" + ext);
        for (unsigned char code : {'A', 'g', 'j', '.', 'M', '%'}) {
            std::vector<std::string> want = trimmed(gftypeart(gf, code));
            // An empty picture means gftype did not run or lacks the character; comparing with it
            // would prove nothing.
            ASSERT_FALSE(want.empty()) << code;
            if (bc.halfraster) want = trimmed(halved(want));
            EXPECT_EQ(drawn(f, code), want) << ext << " character " << code;
        }
    }
}

TEST_P(RealFont, MissingMagnificationFoundInTheFamily) {
    // cmr12 was made at the base resolution only; wanted at magstep 1 the
    // walk goes down six members to the base.
    font_entry* f = define("cmr12", 786432);
    ASSERT_NE(ft.fontfp, nullptr) << err;
    // 833 x 1.2 is 999.6, which rounds to 1000, while the integer formula would give 999. The
    // other records divide evenly, as 1200 gives 1440.
    int step1 = bc.basemag == 833 ? 1000 : bc.basemag * 6 / 5;
    std::string want = "Font file [cmr12 [mag " + std::to_string(step1) +
                       "]] could not be opened.\r\n---using nearest neighbor [" + sw.fontdir +
                       std::to_string(basedpi()) + "\\cmr12.pk [mag " + std::to_string(bc.basemag) +
                       "]] instead.";
    EXPECT_NE(err.find(want), std::string::npos) << err;
    // The character widths must come from the substitute font as well.
    EXPECT_NE(f->ch[uint8_t('A')].dxp, 0);
}

EACHRECORD(RealFont);

}   // namespace
