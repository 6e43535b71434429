// A document made by TeX, interpreted by each program with the character
// trace on (-d128), against dvitype's independent reading of the same file:
// the same characters of the same fonts in the same order on the same pages,
// and the same \special texts; and in nearly the same places, each program
// against dvitype at its own resolutions across and down.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/dvitypelisting.h"
#include "tests/support/runprog.h"

namespace {

struct seen {
    std::vector<std::vector<std::string>> pages;   // "font:code" per character
    std::vector<std::string> specials;
};

// dvitype -output-level=4: "beginning of page", "fntnum0 current font is
// cmr10", "setchar65 ...", "set1 200 ...", "put1 65 ...", "xxx 'text'".
seen fromdvitype(const std::string& dvi) {
    std::string typ = shellout("dvitype -output-level=4 -dpi=166.6 '" + dvi + "'");
    std::regex item(
        "beginning of page|current font is (\\S+)|: setchar(\\d+)|: (?:set|put)1 (\\d+)|: xxx '([^']*)'");
    seen s;
    std::string font;
    for (std::sregex_iterator m(typ.begin(), typ.end(), item), end; m != end; ++m) {
        if ((*m)[1].matched)
            font = (*m)[1];
        else if (((*m)[2].matched || (*m)[3].matched) && !s.pages.empty())
            s.pages.back().push_back(font + ":" + ((*m)[2].matched ? (*m)[2] : (*m)[3]).str());
        else if ((*m)[4].matched)
            s.specials.push_back((*m)[4]);
        else
            s.pages.emplace_back();
    }
    return s;
}

// The program's screen: "[1{1}" at each page, then per character
// "setchar('A'<65>) (hh,vv) = (..) font name <cmr10>", and the warning
// "special():  TeX \special{text} not implemented in this driver".
seen fromtrace(const std::string& err) {
    std::regex item(
        "\\[\\d+\\{|<(\\d+)>\\) \\(hh,vv\\) = \\(-?\\d+,-?\\d+\\) font name <([^>]*)>|\\\\special\\{([^}]*)\\} not");
    seen s;
    for (std::sregex_iterator m(err.begin(), err.end(), item), end; m != end; ++m) {
        if ((*m)[1].matched) {
            if (s.pages.empty()) s.pages.emplace_back();   // a character before any page mark
            s.pages.back().push_back((*m)[2].str() + ":" + (*m)[1].str());
        } else if ((*m)[3].matched)
            s.specials.push_back((*m)[3]);
        else
            s.pages.emplace_back();
    }
    return s;
}

// Each program, with the font definitions inside pages skipped (the
// default, here with -l: no log file) and entered again (-p).
class TexDocument : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(TexDocument, SameCharactersAsDvitype) {
    std::string dir = tempdir();
    std::string dvi = dir + "/render_text.dvi";
    writefile(dvi, readfile(testdata("docs/render_text.dvi")));
    seen want = fromdvitype(dvi);
    ASSERT_EQ(want.pages.size(), 2u) << "dvitype gave no pages; is it installed?";
    ASSERT_GT(want.pages[0].size(), 100u);

    runopts o;
    o.args = {"-d128", std::get<1>(GetParam()), "render_text.dvi"};
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["NECPRINTER"] = dir + "/printer";
    runresult r = runprog(std::get<0>(GetParam()), o);
    ASSERT_EQ(r.status, 0) << r.err;
    seen got = fromtrace(r.err);
    EXPECT_EQ(got.pages, want.pages);
    EXPECT_EQ(got.specials, want.specials);
    EXPECT_EQ(want.specials, std::vector<std::string>{"render test special"});
}

INSTANTIATE_TEST_SUITE_P(Programs, TexDocument,
                         ::testing::Combine(::testing::Values("tshdrv", "epsdrv", "necdrv"),
                                            ::testing::Values("-l", "-p")),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param)) + std::get<1>(info.param);
                             return name.replace(name.find('-'), 1, "_");
                         });

// Where each character's reference point lies, page by page. dvitype shows
// the position after each command ("hh:=", "vv:=", and whole "level" lines
// after push and pop), so a character stands where the command before it
// left the position.
struct spot {
    int hh, vv;
};
using spots = std::vector<std::vector<spot>>;

spots dvitypespots(const std::string& dvi, const char* dpi) {
    std::string typ =
        shellout(std::string("dvitype -output-level=4 -dpi=") + dpi + " '" + dvi + "'");
    std::regex charcmd(": (setchar\\d+|set1 \\d+|put1 \\d+)");
    spots s;
    int hh = 0, vv = 0;
    for (const std::string& line : listinglines(typ)) {
        if (line.find("beginning of page") != std::string::npos) {
            s.emplace_back();
            hh = vv = 0;
        }
        if (line.compare(0, 6, "level ") == 0) {
            hh = (int)numafter(line, ",hh=");
            vv = (int)numafter(line, ",vv=");
        }
        if (!s.empty() && std::regex_search(line, charcmd)) s.back().push_back({hh, vv});
        if (line.find("hh:=") != std::string::npos) hh = (int)numafter(line, "hh:=");
        if (line.find("vv:=") != std::string::npos) vv = (int)numafter(line, "vv:=");
    }
    return s;
}

// "[1{1}" at each page, "(hh,vv) = (x,y)" for each character; the page
// origin (1 inch across and down, in the program's dots) taken off.
spots tracespots(const std::string& err, int xorigin, int yorigin) {
    std::regex item("\\[\\d+\\{|\\(hh,vv\\) = \\((-?\\d+),(-?\\d+)\\)");
    spots s;
    for (std::sregex_iterator m(err.begin(), err.end(), item), end; m != end; ++m) {
        if (!(*m)[1].matched)
            s.emplace_back();
        else if (!s.empty())
            s.back().push_back({std::stoi((*m)[1]) - xorigin, std::stoi((*m)[2]) - yorigin});
    }
    return s;
}

// Each program's pixels per DVI unit across and down, as dvitype's at a
// resolution it is given, and its page origin in its own dots.
struct grid {
    const char* prog;
    const char* xdpi;   // dvitype's resolution for hh
    const char* ydpi;   // and for vv
    int xorigin, yorigin;
};

class TexDocumentPlaces : public ::testing::TestWithParam<grid> {};

// Each keeps its pixel position within 2 pixels of its own rounding of the
// exact one, and moves by the font's pixel widths where dvitype rounds the
// TFM widths: 4 pixels apart at most, across and down.
TEST_P(TexDocumentPlaces, CharactersWhereDvitypePutsThem) {
    const grid& g = GetParam();
    std::string dir = tempdir();
    std::string dvi = dir + "/render_text.dvi";
    writefile(dvi, readfile(testdata("docs/render_text.dvi")));
    spots across = dvitypespots(dvi, g.xdpi), down = dvitypespots(dvi, g.ydpi);
    ASSERT_EQ(across.size(), 2u) << "dvitype gave no pages; is it installed?";
    runopts o;
    o.args = {"-l", "-d128", "render_text.dvi"};
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["NECPRINTER"] = dir + "/printer";
    runresult r = runprog(g.prog, o);
    ASSERT_EQ(r.status, 0) << r.err;
    spots got = tracespots(r.err, g.xorigin, g.yorigin);
    ASSERT_EQ(got.size(), across.size());
    for (size_t p = 0; p < across.size(); ++p) {
        ASSERT_EQ(got[p].size(), across[p].size()) << "page " << p + 1;
        ASSERT_GT(across[p].size(), 20u) << "page " << p + 1;
        for (size_t k = 0; k < across[p].size(); ++k) {
            EXPECT_LE(std::abs(got[p][k].hh - across[p][k].hh), 4)
                << "page " << p + 1 << " character " << k << ": hh " << got[p][k].hh << ", dvitype "
                << across[p][k].hh;
            EXPECT_LE(std::abs(got[p][k].vv - down[p][k].vv), 4)
                << "page " << p + 1 << " character " << k << ": vv " << got[p][k].vv << ", dvitype "
                << down[p][k].vv;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, TexDocumentPlaces,
                         ::testing::Values(grid{"tshdrv", "166.6", "166.6", 180, 180},
                                           grid{"epsdrv", "240", "216", 240, 216},
                                           grid{"necdrv", "360", "180", 360, 180}),
                         [](const auto& info) { return std::string(info.param.prog); });

}   // namespace
