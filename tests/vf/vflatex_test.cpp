// LaTeX documents in the fonts TeX Live gives them: Times through virtual
// fonts over Type 1 fonts (mathptmx), and Latin Modern in T1 (Type 1 only).
// Each program prints them with TEXFONTS unset and an empty TEXMFVAR of the
// test's own, so every font is found by kpathsea or made on the way; then
// every character that dvitype sets on every page must have ink on the
// paper within its own box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/preview/previewfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"
#include "tools/preview/pagesource.h"

namespace {

// One character as dvitype sets it: its page, where, how wide (DVI units).
struct dvichar {
    int page;
    int32_t h, w, v;
    std::string what;   // "font:code", for messages
};

int32_t after(const std::string& line, const std::string& key) {
    size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::stoi(line.substr(at + key.size()));
}

// dvitype -output-level=4: "beginning of page", "current font is X", the
// state after push and pop ("level 1:(h=..,v=..,..)"), every move of v
// ("v:=a+b=c") and every character ("setchar65 h:=a+w=c", "set1 200 h:=a+w=c").
std::vector<dvichar> dvitypechars(const std::string& dvi) {
    std::string typ = shellout("dvitype -output-level=4 '" + dvi + "'");
    std::vector<dvichar> chars;
    int page = 0;
    int32_t v = 0;
    std::string font;
    size_t at = 0;
    for (size_t nl; (nl = typ.find('\n', at)) != std::string::npos; at = nl + 1) {
        std::string l = typ.substr(at, nl - at);
        if (l.find("beginning of page") != std::string::npos)
            ++page, v = 0;
        else if (l.find("current font is ") != std::string::npos)
            font = l.substr(l.find("is ") + 3);
        else if (l.rfind("level ", 0) == 0)
            v = after(l, ",v=");
        else if (l.find(" v:=") != std::string::npos) {
            std::string move = l.substr(l.find(" v:=") + 4);
            v = std::stoi(move.substr(move.find('=') + 1));
        }
        size_t set = l.find(": set");
        if (set == std::string::npos || l.find(" h:=") == std::string::npos ||
            l.find("set_rule") != std::string::npos || l.find("setrule") != std::string::npos)
            continue;
        std::string move = l.substr(l.find(" h:=") + 4);
        size_t plus = move.find_first_of("+-", 1);
        dvichar c{page, std::stoi(move), std::stoi(move.substr(plus + 1)), v, ""};
        if (move[plus] == '-') c.w = -c.w;
        c.what = font + ":" + l.substr(set + 5, l.find(" h:=") - set - 5);
        chars.push_back(c);
    }
    return chars;
}

// Whether any dot is struck in the character's box on the paper: across
// the middle of its width (and the 2 pixels the positions may drift), from
// 0.12in above its baseline to 0.04in below.
bool inked(const dotpage& pg, const printerrun& p, const dvichar& c) {
    const double inch = 65536.0 * 72.27;   // DVI units (sp) per inch
    double x = p.xdpi * (originx(p) + c.h / inch * p.scale), w = p.xdpi * c.w / inch * p.scale;
    double y = p.ydpi * (originy(p) + c.v / inch * p.scale);
    // A character of no width (the slash of a negated relation) draws right
    // of its reference point, over the next one.
    int c0 = int(x + 0.2 * w) - 2,
        c1 = c.w > 0 ? int(x + 0.8 * w) + 2 : int(x + 0.08 * p.xdpi * p.scale);
    int l0 = int(y - 0.12 * p.ydpi * p.scale), l1 = int(y + 0.04 * p.ydpi * p.scale);
    for (int l = std::max(l0, 0); l <= l1 && l < pg.lines; ++l)
        for (int k = std::max(c0, 0); k <= c1 && k < pg.cols; ++k)
            if (pg.at(k, l)) return true;
    return false;
}

// Prints testdata/docs/<doc>.dvi with p's program in the environment given
// and counts the characters dvitype sets that have no ink; `what` lists the
// first of them.
size_t blankchars(const std::string& doc, const printerrun& p, runopts o, std::string& what,
                  std::string& err) {
    std::string dir = tempdir();
    writefile(dir + "/" + doc + ".dvi", readfile(testdata("docs/" + doc + ".dvi")));
    o.args = {"-q", doc};
    o.cwd = dir;
    o.env["NECPRINTER"] = dir + "/" + doc + ".prn";
    runresult r = runprog(p.prog, o);
    err = r.err;
    EXPECT_EQ(r.status == 0 || r.status == 2, true) << r.err;
    std::vector<dvichar> chars = dvitypechars(dir + "/" + doc + ".dvi");
    EXPECT_GT(chars.size(), 100u) << "dvitype gave no characters";
    std::string stream = readfile(
        dir + "/" + doc + (p.prog == std::string("necdrv") ? ".prn" : std::string(".") + p.name));
    pagesource src(*findprinter(p.name), stream);
    dotpage pg;
    size_t blank = 0, next = 0;
    for (int page = 1; src.next(pg); ++page)
        for (; next < chars.size() && chars[next].page == page; ++next)
            if (!inked(pg, p, chars[next]) && ++blank <= 20) what += " " + chars[next].what;
    EXPECT_EQ(src.error(), "");
    EXPECT_EQ(next, chars.size()) << "not every page was printed";
    return blank;
}

class texlivefonts : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(texlivefonts, EveryCharacterOfEveryPageHasInk) {
    const std::string doc = std::get<0>(GetParam());
    const printerrun& p = printerruns[std::get<1>(GetParam())];
    std::string var = tempdir();
    runopts o;
    o.unset = {"TEXFONTS", "FONTLIST", "TEXINPUTS", "MKTEXPK"};
    o.env["TEXMFVAR"] = var;
    o.env["TEXMFCACHE"] = var;
    o.env["VARTEXFONTS"] = var + "/varfonts";
    std::string what, err;
    size_t blank = blankchars(doc, p, o, what, err);
    EXPECT_EQ(blank, 0u) << "characters without ink:" << what << "\n" << err;
    EXPECT_EQ(err.find("could not be opened"), std::string::npos) << err;
    EXPECT_EQ(err.find("missing"), std::string::npos) << err;
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    // PK files made from Type 1 fonts carry checksum 0: "not known", never a mismatch.
    EXPECT_EQ(err.find("checksum"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(documents, texlivefonts,
                         ::testing::Combine(::testing::Values("vf_times", "vf_lmodern"),
                                            ::testing::Values(0, 1, 2)));

}   // namespace

// The check itself: a document in the fonts the tests made has ink for every
// character; the same document without its fonts has none but what its
// rules (a \hrule, a square root) put near some characters.
class inkcheck : public ::testing::TestWithParam<int> {};

TEST_P(inkcheck, SeesEveryCharacterAndEveryMissingOne) {
    const printerrun& p = printerruns[GetParam()];
    runopts with, without;
    with.env["TEXFONTS"] = testdata("fonts") + "/";
    without.env["TEXFONTS"] = tempdir() + "/";
    std::string what, err;
    EXPECT_EQ(blankchars("render_text", p, with, what, err), 0u) << what;
    std::vector<dvichar> chars = dvitypechars(testdata("docs/render_text.dvi"));
    EXPECT_GT(blankchars("render_text", p, without, what, err), chars.size() * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(programs, inkcheck, ::testing::Values(0, 1, 2));

// epsdrv's Type 1 fonts are made at its own 240 x 216 dots per inch in a
// mode of their own in TEXMFVAR, once; a square font of the same name that
// another driver made (mktexpk puts them under modeless) is never taken.
TEST(type1fonts, EpsdrvMakesThemAtItsAspectRatioAndNeverTakesSquareOnes) {
    std::string var = tempdir(), dir = tempdir();
    std::string square = var + "/fonts/pk/modeless/urw/times";
    runopts mk;
    mk.args = {"-p", square};
    ASSERT_EQ(runprog("/bin/mkdir", mk).status, 0);
    mk.args = {"-X240", "-Y240", "-e8r.enc", "utmr8a.pfb", square + "/ptmr8r.240pk"};
    ASSERT_EQ(runprog("/usr/bin/ps2pk", mk).status, 0);
    dviwriter d;
    dvifontdef ptm{0, 0, 10 * 65536, 10 * 65536, "", "ptmr8r"};
    d.bop()
        .right(1000000)
        .down(2000000)
        .fnt(0)
        .setc('T')
        .setc('i')
        .setc('m')
        .eop()
        .deffont(ptm)
        .post();
    d.save(dir + "/times.dvi");
    runopts o;
    o.args = {"-d8", "times"};
    o.cwd = dir;
    o.unset = {"TEXFONTS", "FONTLIST", "MKTEXPK"};
    o.env["TEXMFVAR"] = var;
    std::string made = var + "/fonts/pk/ps2pk240x216/ptmr8r.240pk";
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("making ptmr8r for epson (240x216 dpi)... "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("%Kpathsea [ptmr8r.240pk] mode [ps2pk240x216]--[" + made + "]"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("modeless"), std::string::npos) << r.err;
    std::string pk = shellout("pktype '" + made + "'");
    size_t at = pk.find("Resolution: horizontal = ");
    ASSERT_NE(at, std::string::npos) << pk;
    double h = std::stod(pk.substr(at + 25)),
           v = std::stod(pk.substr(pk.find("vertical = ", at) + 11));
    EXPECT_NEAR(v / h, 216.0 / 240.0, 0.001) << pk.substr(at, 80);
    runresult again = runprog("epsdrv", o);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err.find("making "), std::string::npos) << again.err;
}
