// Whole programs on real fonts and a real document:
// - every character of several fonts printed from the GF files and from the
//   PK files gives the same printer stream, in tshdrv and in epsdrv;
// - tshdrv prints the multi-page document font_text.tex without a warning,
//   and its character trace (-d128) sets the same characters in the same
//   order as Knuth's dvitype at 166.6 dpi, each within 4 pixels of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/fontfiles/fontfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace {

struct setat {
    int code;
    std::string font;
    int hh, vv;
};

// Every character 0 to 127 of each font, one font a page, 8 rows of 16 in a
// grid of 24-point cells.
std::string allchars(const std::vector<std::string>& fonts) {
    dviwriter d;
    std::vector<dvifontdef> defs;
    for (size_t k = 0; k < fonts.size(); ++k) {
        defs.push_back({static_cast<int32_t>(k), 0, 655360, 655360, "", fonts[k]});
        d.deffont(defs.back());
    }
    for (size_t k = 0; k < fonts.size(); ++k) {
        d.bop({static_cast<int32_t>(k + 1)});
        d.fnt(static_cast<int32_t>(k));
        for (int r = 0; r < 8; ++r) {
            d.push().down((r + 1) * 40 * 65536);
            for (int c = 0; c < 16; ++c) d.push().right(c * 24 * 65536).setc(r * 16 + c).pop();
            d.pop();
        }
        d.eop();
    }
    d.post();
    return d.bytes();
}

bool haswarning(const std::string& err) { return err.find("():  ") != std::string::npos; }

TEST(fontfiles_programs, GfAndPkPrintTheSamePages) {
    const std::vector<std::string> fonts = {"cmr10",  "cmmi10", "cmsy10", "cmex10",
                                            "cmbx10", "cmti10", "cmtt10"};
    struct {
        const char* prog;
        const char* ext;
    } progs[] = {{"tshdrv", "tos"}, {"epsdrv", "eps"}};
    for (auto& p : progs) {
        SCOPED_TRACE(p.prog);
        std::map<std::string, std::string> out;
        for (const char* list : {"GF", "PK"}) {
            std::string dir = tempdir();
            writefile(dir + "/chars.dvi", allchars(fonts));
            runopts o;
            o.args = {"chars.dvi"};
            o.cwd = dir;
            o.env = {{"TEXFONTS", testdata("fonts") + "/"}, {"FONTLIST", list}};
            runresult r = runprog(p.prog, o);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_FALSE(haswarning(r.err)) << r.err;
            out[list] = readfile(dir + "/chars." + p.ext);
        }
        EXPECT_GT(out["GF"].size(), 1000u);
        EXPECT_TRUE(out["GF"] == out["PK"]) << "the printer streams differ";
    }
}

// A font file that is no font stops the run with the reader's warning and
// the loading step's fatal error, worded per program.
TEST(fontfiles_programs, DamagedFontStopsTheRun) {
    struct {
        const char* prog;
        int dpi;
        const char* seek;
    } progs[] = {
        {"tshdrv", 167, "FSEEK()"}, {"epsdrv", 240, "fseek()"}, {"necdrv", 360, "FSEEK()"}};
    for (auto& p : progs) {
        SCOPED_TRACE(p.prog);
        std::string dir = tempdir();
        std::string fonts = dir + "/fonts/";
        std::string sub = fonts + std::to_string(p.dpi);
        ASSERT_EQ(std::system(("mkdir -p '" + sub + "'").c_str()), 0);
        writefile(sub + "/bad.gf", std::string("\xf7\x83", 2));
        dviwriter d;
        dvifontdef f{1, 0, 655360, 655360, "", "bad"};
        d.deffont(f);
        d.bop({1}).fnt(1).setc(65).eop().post();
        writefile(dir + "/bad.dvi", d.bytes());
        runopts o;
        o.args = {"bad.dvi"};
        o.cwd = dir;
        o.env = {{"TEXFONTS", fonts}, {"FONTLIST", "GF"}, {"NECPRINTER", dir + "/printer"}};
        runresult r = runprog(p.prog, o);
        EXPECT_EQ(r.status, 1);
        std::string file = fonts + std::to_string(p.dpi) + "\\bad.gf";
        EXPECT_NE(r.err.find("\r\nreadgf():  " + std::string(p.seek) +
                             " failed--GF font file may be empty\r\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(": FATAL--reldfont():  Font file [" + file +
                             "] is not a valid GF, PK, or PXL file\r\n"),
                  std::string::npos)
            << r.err;
    }
}

// dvitype -output-level=4: the position of every set and put command (hh and
// vv before the command), with the font current at the time.
std::vector<setat> dvitypechars(const std::string& dvi) {
    std::istringstream in(shellout("dvitype -output-level=4 -dpi=166.6 '" + dvi + "'"));
    std::regex setcmd(R"(^\d+: (?:setchar(\d+)|set[1-4] (\d+)|put[1-4] (\d+)))");
    std::regex font(R"(current font is (\S+))");
    std::regex level(R"(^level \d+:\(.*hh=(-?\d+),vv=(-?\d+)\))");
    std::regex hhset(R"(hh:=(-?\d+))"), vvset(R"(vv:=(-?\d+))");
    std::vector<setat> out;
    std::string line, cur;
    std::smatch m;
    int hh = 0, vv = 0;
    while (std::getline(in, line)) {
        if (line.find("beginning of page") != std::string::npos) hh = vv = 0;
        if (std::regex_search(line, m, font)) cur = m[1];
        if (std::regex_search(line, m, setcmd)) {
            std::string code = m[1].matched ? m[1] : m[2].matched ? m[2] : m[3];
            out.push_back({std::stoi(code), cur, hh, vv});
        }
        if (std::regex_search(line, m, level)) hh = std::stoi(m[1]), vv = std::stoi(m[2]);
        if (std::regex_search(line, m, hhset)) hh = std::stoi(m[1]);
        if (std::regex_search(line, m, vvset)) vv = std::stoi(m[1]);
    }
    return out;
}

// tshdrv's trace: "setchar('c'<code>) (hh,vv) = (h,v) font name <name>",
// positions counted from the paper's corner, 1 inch (180 pixels) before the
// DVI origin.
std::vector<setat> tracechars(const std::string& err) {
    std::regex trace(
        R"(setchar\('(?:[^']|\\[0-7]{3}|')'<(\d+)>\) \(hh,vv\) = \((-?\d+),(-?\d+)\) font name <([^>]*)>)");
    std::vector<setat> out;
    for (std::sregex_iterator it(err.begin(), err.end(), trace), e; it != e; ++it)
        out.push_back(
            {std::stoi((*it)[1]), (*it)[4], std::stoi((*it)[2]) - 180, std::stoi((*it)[3]) - 180});
    return out;
}

std::string histogram(const std::map<int, int>& h) {
    std::string s;
    for (auto& [d, n] : h) s += " " + std::to_string(d) + ":" + std::to_string(n);
    return s;
}

TEST(fontfiles_programs, DocumentAgreesWithDvitype) {
    std::string dir = tempdir();
    std::string dvi = dir + "/font_text.dvi";
    writefile(dvi, readfile(testdata("docs") + "/font_text.dvi"));
    runopts o;
    o.args = {"-d128", "font_text"};
    o.cwd = dir;
    o.env = {{"TEXFONTS", testdata("fonts") + "/"}};
    o.unset = {"FONTLIST"};
    runresult r = runprog("tshdrv", o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(haswarning(r.err)) << r.err;
    EXPECT_FALSE(fileexists(dir + "/font_text.err"));
    EXPECT_NE(r.err.find("[3 pages]"), std::string::npos);

    std::vector<setat> ours = tracechars(r.err), ref = dvitypechars(dvi);
    ASSERT_GT(ref.size(), 1000u);
    ASSERT_EQ(ours.size(), ref.size());
    std::map<int, int> dh, dv;
    std::set<std::string> fonts;
    for (size_t k = 0; k < ref.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(ours[k].code, ref[k].code);
        ASSERT_EQ(ours[k].font, ref[k].font);
        int h = ours[k].hh - ref[k].hh, v = ours[k].vv - ref[k].vv;
        EXPECT_LE(std::abs(h), 4) << ref[k].font << " " << ref[k].code;
        EXPECT_LE(std::abs(v), 4) << ref[k].font << " " << ref[k].code;
        ++dh[h];
        ++dv[v];
        fonts.insert(ref[k].font);
    }
    EXPECT_GE(fonts.size(), 12u);
    std::cout << "tshdrv - dvitype, " << ref.size() << " characters in " << fonts.size()
              << " fonts\n"
              << "  hh difference: count" << histogram(dh) << "\n"
              << "  vv difference: count" << histogram(dv) << "\n";
    RecordProperty("hh_differences", histogram(dh));
    RecordProperty("vv_differences", histogram(dv));
}

}   // namespace
