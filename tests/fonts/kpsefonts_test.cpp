// Fonts as a TeX Live user has them: TEXFONTS not set, fonts found through
// kpathsea in each program's METAFONT mode and made by mktexpk on demand.
// Every run has a TeX Live home and font cache of its own (an empty
// TEXMFVAR at the start), never the user's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace fs = std::filesystem;

namespace {

struct kprog {
    const char* name;
    const char* ext;
    const char* mode;   // the METAFONT mode of its fonts
    int base;           // the base resolution kpathsea is told
    int basemag;
    int dpi;            // the resolution of a font at design size
    int lowermag;       // the standard magnification below basemag, and its dpi
    int lowerdpi;
};
const kprog kprogs[] = {
    {"tshdrv", "tos", "toshiba", 180, 833, 167, 792, 158},
    {"epsdrv", "eps", "epson", 240, 1200, 240, 1141, 228},
    {"necdrv", "nec", "nechi", 360, 1800, 360, 1792, 358},
};

// A TeX Live of the test's own: nothing of the user's home, cache or font
// path reaches the programs or mktexpk.
struct texlive {
    std::string top = tempdir();
    std::string var = top + "/var";

    runopts opts() const {
        runopts o;
        o.env = {{"HOME", top + "/home"},          {"TEXMFHOME", top + "/home/texmf"},
                 {"TEXMFVAR", var},                {"TEXMFCONFIG", top + "/config"},
                 {"TEXMFCACHE", top + "/cache"},   {"VARTEXFONTS", top + "/varfonts"}};
        o.unset = {"TEXFONTS", "PKFONTS",  "GFFONTS",  "TEXPKS",      "GLYPHFONTS", "TEXSIZES",
                   "MKTEXPK",  "FONTLIST", "DVIHELP",  "EPSBMAP",     "TSHDRVFONTS", "EPSDRVFONTS",
                   "NECDRVFONTS", "TSHDRVMAKEPK", "EPSDRVMAKEPK", "NECDRVMAKEPK", "MISSFONT_LOG"};
        return o;
    }
    // Every file below dir, by its path.
    std::vector<std::string> files(const std::string& dir) const {
        std::vector<std::string> found;
        if (!fs::exists(dir)) return found;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) found.push_back(e.path().string());
        return found;
    }
    std::vector<std::string> pkfiles(const kprog& p) const {
        return files(var + "/fonts/pk/" + p.mode);
    }
};

struct printed {
    runresult r;
    std::vector<std::string> streams;   // one per DVI file, in order
    std::string dir;
};

// The DVI files copied into a fresh directory and printed there; necdrv's
// stream goes to a file.
printed print(const kprog& p, const std::vector<std::string>& dvis,
              std::vector<std::string> args, runopts o) {
    printed out;
    out.dir = tempdir();
    for (const std::string& d : dvis) {
        std::string base = fs::path(d).stem().string();
        writefile(out.dir + "/" + base + ".dvi", readfile(d));
        args.push_back(base);
    }
    o.args = args;
    o.cwd = out.dir;
    if (std::string(p.name) == "necdrv") o.env["NECPRINTER"] = out.dir + "/printer";
    out.r = runprog(p.name, o);
    if (std::string(p.name) == "necdrv") {
        if (fileexists(out.dir + "/printer")) out.streams.push_back(readfile(out.dir + "/printer"));
        return out;
    }
    for (const std::string& d : dvis) {
        std::string f = out.dir + "/" + fs::path(d).stem().string() + "." + p.ext;
        out.streams.push_back(fileexists(f) ? readfile(f) : std::string());
    }
    return out;
}

// The fonts a run made, from its progress lines: name and resolution.
std::multiset<std::string> madefonts(const std::string& err, const kprog& p) {
    std::multiset<std::string> made;
    std::regex line(R"(\[Making font \[([^\]]+)\] at ([0-9]+) dpi in mode ([a-z]+)\]\r\n)");
    for (std::sregex_iterator i(err.begin(), err.end(), line), e; i != e; ++i) {
        EXPECT_EQ((*i)[3].str(), p.mode) << err;
        made.insert((*i)[1].str() + "." + (*i)[2].str() + "pk");
    }
    return made;
}

bool endswith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::vector<std::string> docs = {"kpse_plain", "kpse_article"};

std::vector<std::string> docpaths() {
    std::vector<std::string> paths;
    for (const std::string& d : docs) paths.push_back(testdata("docs/" + d + ".dvi"));
    return paths;
}

// A plain TeX and a LaTeX document printed where no font was made before:
// each font is made once, under the program's mode in TEXMFVAR, and the
// stream is the one a TEXFONTS layout holding copies of the same files gives.
TEST(KpseFonts, MadeOnDemandInTheProgramsModeAndTheSameAsFromALayout) {
    for (const kprog& p : kprogs) {
        SCOPED_TRACE(p.name);
        texlive t;
        printed first = print(p, docpaths(), {}, t.opts());
        ASSERT_EQ(first.r.status, 0) << first.r.err;
        EXPECT_EQ(first.r.err.find("Font file"), std::string::npos) << first.r.err;
        std::multiset<std::string> made = madefonts(first.r.err, p);
        EXPECT_GE(made.size(), 14u) << first.r.err;
        EXPECT_EQ(made.count("cmr10." + std::to_string(p.dpi) + "pk"), 1u) << first.r.err;

        // Each font made once, where mktexpk puts it for this mode.
        std::vector<std::string> pks = t.pkfiles(p);
        std::set<std::string> onfile;
        for (const std::string& f : pks) onfile.insert(fs::path(f).filename().string());
        EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), onfile);
        EXPECT_EQ(onfile.size(), made.size()) << "a font was made twice";
        EXPECT_TRUE(t.files(t.top + "/varfonts").empty());

        printed again = print(p, docpaths(), {}, t.opts());
        ASSERT_EQ(again.r.status, 0) << again.r.err;
        EXPECT_TRUE(madefonts(again.r.err, p).empty()) << again.r.err;
        EXPECT_EQ(t.pkfiles(p).size(), pks.size());
        EXPECT_TRUE(again.streams == first.streams) << "a second run printed other bytes";

        // The same files in the TEXFONTS layout: <dir><dpi>/<name>.pk.
        std::string layout = tempdir() + "/fonts/";
        std::regex pkname(R"(([a-z0-9]+)\.([0-9]+)pk)");
        for (const std::string& f : pks) {
            std::smatch m;
            std::string name = fs::path(f).filename().string();
            ASSERT_TRUE(std::regex_match(name, m, pkname)) << name;
            fs::create_directories(layout + m[2].str());
            fs::copy_file(f, layout + m[2].str() + "/" + m[1].str() + ".pk");
        }
        runopts o = t.opts();
        o.env["TEXFONTS"] = layout;
        printed fromlayout = print(p, docpaths(), {}, o);
        ASSERT_EQ(fromlayout.r.status, 0) << fromlayout.r.err;
        EXPECT_EQ(fromlayout.r.err.find("Font file"), std::string::npos) << fromlayout.r.err;
        ASSERT_EQ(fromlayout.streams.size(), first.streams.size());
        for (size_t i = 0; i < first.streams.size(); ++i) {
            EXPECT_GT(first.streams[i].size(), 1000u);
            EXPECT_TRUE(fromlayout.streams[i] == first.streams[i]) << "stream " << i << " differs";
        }
    }
}

// Two pages setting characters of cmr10 and of a font that no METAFONT
// source makes.
std::string nosuchdoc() {
    dviwriter d;
    d.bop({1}).fntdef({0, 0, 655360, 655360, "", "cmr10"}).fnt(0).setc('A');
    d.fntdef({1, 0, 655360, 655360, "", "nosuchfont"}).fnt(1).setc('B').eop();
    d.bop({2}).fnt(0).setc('C').fnt(1).setc('D').eop();
    d.deffont({0, 0, 655360, 655360, "", "cmr10"});
    d.deffont({1, 0, 655360, 655360, "", "nosuchfont"});
    d.post();
    std::string path = tempdir() + "/nosuch.dvi";
    d.save(path);
    return path;
}

TEST(KpseFonts, AFontNoSourceMakesIsCountedNamedAndEndsTheRunWithStatus2) {
    std::string dvi = nosuchdoc();
    for (const kprog& p : kprogs) {
        SCOPED_TRACE(p.name);
        texlive t;
        printed r = print(p, {dvi}, {}, t.opts());
        EXPECT_EQ(r.r.status, 2) << r.r.err;
        std::string mag = std::to_string(p.basemag);
        EXPECT_NE(r.r.err.find("[Making font [nosuchfont] at " + std::to_string(p.dpi) + " dpi in mode " +
                               p.mode + "]\r\n"),
                  std::string::npos)
            << r.r.err;
        EXPECT_NE(r.r.err.find("\r\nFont file [nosuchfont [mag " + mag +
                               "]] could not be opened; 1 font files are open\r\n"
                               "Proceeding with zero size characters for this font\r\n"),
                  std::string::npos)
            << r.r.err;
        std::string last = "\r\n1 font was missing: nosuchfont [mag " + mag + "]\r\n";
        EXPECT_TRUE(endswith(r.r.err, last)) << r.r.err;
        EXPECT_TRUE(endswith(readfile(r.dir + "/nosuch.err"), last));
        // Both pages printed.
        EXPECT_NE(r.r.err.find("[1"), std::string::npos);
        EXPECT_NE(r.r.err.find("[2"), std::string::npos);
        ASSERT_EQ(r.streams.size(), 1u);
        EXPECT_GT(r.streams[0].size(), 100u);
    }
}

// mktexpk by argument vector, into the test's own TEXMFVAR.
void mktexpk(const texlive& t, const kprog& p, const std::string& font, int dpi) {
    runopts o = t.opts();
    o.args = {"--mfmode", p.mode, "--bdpi", std::to_string(p.base), "--mag",
              "0+" + std::to_string(dpi) + "/" + std::to_string(p.base), "--dpi", std::to_string(dpi), font};
    o.cwd = t.top;
    std::string tool = shellout("command -v mktexpk");
    while (!tool.empty() && tool.back() == '\n') tool.pop_back();
    ASSERT_FALSE(tool.empty()) << "mktexpk not found";
    runresult r = runprog(tool, o);
    ASSERT_EQ(r.status, 0) << r.err;
}

// With making turned off (MKTEXPK=0 as kpathsea users know it, or -e) no
// font is made: the walk takes the neighbouring magnification, with its
// warning. The traces say what kpathsea was asked and what it returned.
TEST(KpseFonts, MakingTurnedOffTheWalkTakesTheNeighbour) {
    dviwriter d;
    d.bop().fntdef({0, 0, 655360, 655360, "", "cmr10"}).fnt(0).setc('A').eop();
    d.deffont({0, 0, 655360, 655360, "", "cmr10"});
    d.post();
    std::string dvi = tempdir() + "/plainr.dvi";
    d.save(dvi);
    struct way { const char* env; const char* arg; } ways[] = {{"0", nullptr}, {nullptr, "-eMKTEXPK=0"}};
    for (const kprog& p : kprogs) {
        for (const way& w : ways) {
            SCOPED_TRACE(std::string(p.name) + (w.arg ? " -e" : " environment"));
            texlive t;
            mktexpk(t, p, "cmr10", p.lowerdpi);
            std::vector<std::string> before = t.pkfiles(p);
            ASSERT_EQ(before.size(), 1u);
            runopts o = t.opts();
            if (w.env) o.env["MKTEXPK"] = w.env;
            std::vector<std::string> args = {"-d24"};
            if (w.arg) args.push_back(w.arg);
            printed r = print(p, {dvi}, args, o);
            EXPECT_EQ(r.r.status, 0) << r.r.err;
            EXPECT_EQ(r.r.err.find("[Making font"), std::string::npos) << r.r.err;
            EXPECT_EQ(r.r.err.find("mktexpk"), std::string::npos) << r.r.err;
            EXPECT_EQ(t.pkfiles(p), before);
            std::string dpi = std::to_string(p.dpi);
            std::string mode = p.mode;
            EXPECT_NE(r.r.err.find("%Kpathsea [cmr10." + dpi + "pk] mode [" + mode + "]--[NOT FOUND]\r\n"),
                      std::string::npos)
                << r.r.err;
            EXPECT_NE(r.r.err.find("%Kpathsea [cmr10." + std::to_string(p.lowerdpi) + "pk] mode [" + mode +
                                   "]--[" + before[0] + "]\r\n%Open [" + before[0] + "] mode [rb]--[OK]\r\n"),
                      std::string::npos)
                << r.r.err;
            std::string pxl = "%Kpathsea has no PXL fonts: PXL is left out of FONTLIST\r\n";
            size_t at = r.r.err.find(pxl);
            EXPECT_NE(at, std::string::npos) << r.r.err;
            EXPECT_EQ(r.r.err.find(pxl, at + 1), std::string::npos) << "said more than once";
            EXPECT_NE(r.r.err.find("\r\nFont file [cmr10 [mag " + std::to_string(p.basemag) +
                                   "]] could not be opened.\r\n---using nearest neighbor [" + before[0] +
                                   " [mag " + std::to_string(p.lowermag) + "]] instead.\r\n"),
                      std::string::npos)
                << r.r.err;
        }
    }
}

}  // namespace
