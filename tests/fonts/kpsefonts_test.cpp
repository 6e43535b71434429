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
    int dpi;        // the resolution of a font at design size
    int lowermag;   // the standard magnification below basemag, and its dpi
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
        o.env = {{"HOME", top + "/home"},
                 {"TEXMFHOME", top + "/home/texmf"},
                 {"TEXMFVAR", var},
                 {"TEXMFCONFIG", top + "/config"},
                 {"TEXMFCACHE", top + "/cache"},
                 {"VARTEXFONTS", top + "/varfonts"}};
        o.unset = {"TEXFONTS",     "PKFONTS",     "GFFONTS",     "TEXPKS",       "GLYPHFONTS",
                   "TEXSIZES",     "MKTEXPK",     "FONTLIST",    "DVIHELP",      "EPSBMAP",
                   "TSHDRVFONTS",  "EPSDRVFONTS", "NECDRVFONTS", "TSHDRVMAKEPK", "EPSDRVMAKEPK",
                   "NECDRVMAKEPK", "MISSFONT_LOG"};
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
printed print(const kprog& p, const std::vector<std::string>& dvis, std::vector<std::string> args,
              runopts o) {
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

// The resolution a font of p at dpi is made at, as its line gives it: the
// Epson's mode draws 240 x 216 dots per inch.
std::string resof(const kprog& p, int dpi) {
    if (std::string(p.name) != "epsdrv") return std::to_string(dpi);
    return std::to_string(dpi) + "x" + std::to_string(dpi * 9 / 10);
}

// The fonts a run made, from its lines ("making cmr10 for toshiba (167
// dpi)... 1.2 s"): name and resolution.
std::multiset<std::string> madefonts(const std::string& err, const kprog& p) {
    std::multiset<std::string> made;
    std::regex line(
        R"(making ([a-z0-9]+) for ([a-z]+) \(([0-9]+)(x[0-9]+)? dpi\)\.\.\. [0-9]+\.[0-9] s\r\n)");
    for (std::sregex_iterator i(err.begin(), err.end(), line), e; i != e; ++i) {
        EXPECT_EQ((*i)[2].str(), p.mode) << err;
        EXPECT_EQ((*i)[3].str() + (*i)[4].str(), resof(p, std::stoi((*i)[3].str()))) << err;
        made.insert((*i)[1].str() + "." + (*i)[3].str() + "pk");
    }
    return made;
}

// The fonts dotfonts --make made, from its progress lines ("[Making font
// [cmr10] at 167 dpi in mode toshiba]").
std::multiset<std::string> dotfontsmade(const std::string& err, const kprog& p) {
    std::multiset<std::string> made;
    std::regex line(R"(\[Making font \[([^\]]+)\] at ([0-9]+) dpi in mode ([a-z]+)\]\r?\n)");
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
    paths.reserve(docs.size());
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
        // Every font of the first document is made before its first page,
        // and what METAFONT said is in the log, not on the screen.
        size_t page1 = first.r.err.find("[1{");
        ASSERT_NE(page1, std::string::npos) << first.r.err;
        EXPECT_LT(first.r.err.find("making cmr10 for "), page1) << first.r.err;
        EXPECT_EQ(first.r.err.find("mktexpk"), std::string::npos) << first.r.err;
        EXPECT_EQ(first.r.err.find("METAFONT"), std::string::npos) << first.r.err;
        std::string log = readfile(first.dir + "/" + docs[0] + ".err");
        EXPECT_NE(log.find("making cmr10 for "), std::string::npos) << log;
        EXPECT_NE(log.find("mktexpk"), std::string::npos) << log;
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

// Two runs (two CUPS jobs) start on one fresh cache at once and make the
// same fonts side by side, one of them a font at a time (-eDVIJOBS=1):
// each prints what a run alone prints, from whole fonts, and the fonts
// left on file serve a third run, which makes none.
TEST(KpseFonts, TwoRunsMakingTheSameFontsAtOnceBothGetThemWhole) {
    const kprog& p = kprogs[1];
    texlive t;
    std::string dvi = readfile(testdata("docs/kpse_article.dvi"));
    std::vector<std::string> args[3] = {{"-eDVIJOBS=1", "doc"}, {"doc"}, {"doc"}};
    std::string dirs[3];
    started runs[2];
    for (int i = 0; i < 3; ++i) {
        dirs[i] = tempdir();
        writefile(dirs[i] + "/doc.dvi", dvi);
    }
    auto opts = [&](int i) {
        runopts o = t.opts();
        o.args = args[i];
        o.cwd = dirs[i];
        return o;
    };
    for (int i = 0; i < 2; ++i) runs[i] = startprog(p.name, opts(i), dirs[i]);
    runresult r[3] = {finishprog(runs[0]), finishprog(runs[1])};
    r[2] = runprog(p.name, opts(2));
    std::string streams[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].status, 0) << r[i].err;
        EXPECT_EQ(r[i].err.find("Font file"), std::string::npos) << r[i].err;
        streams[i] = readfile(dirs[i] + "/doc." + p.ext);
    }
    EXPECT_GE(madefonts(r[0].err, p).size() + madefonts(r[1].err, p).size(), 14u);
    EXPECT_TRUE(madefonts(r[2].err, p).empty()) << r[2].err;
    EXPECT_GT(streams[0].size(), 1000u);
    EXPECT_TRUE(streams[0] == streams[1]) << "two runs at once printed other bytes";
    EXPECT_TRUE(streams[2] == streams[0]) << "the fonts they left print otherwise";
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
        EXPECT_NE(r.r.err.find("making nosuchfont for " + std::string(p.mode) + " (" +
                               resof(p, p.dpi) + " dpi)... failed, "),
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

// -q: no progress line and nothing of mktexpk's on the screen; the fonts
// are made all the same, and the closing line still comes.
TEST(KpseFonts, QuietMakesFontsWithoutAWord) {
    const kprog& p = kprogs[0];
    texlive t;
    printed r = print(p, {nosuchdoc()}, {"-q"}, t.opts());
    EXPECT_EQ(r.r.status, 2) << r.r.err;
    EXPECT_EQ(r.r.err.find("making "), std::string::npos) << r.r.err;
    EXPECT_EQ(r.r.err.find("mktexpk"), std::string::npos) << r.r.err;
    EXPECT_EQ(r.r.err.find("[Log file"), std::string::npos) << r.r.err;
    EXPECT_NE(readfile(r.dir + "/nosuch.err").find("mktexpk"), std::string::npos)
        << "the makers' transcript is the log's";
    EXPECT_EQ(t.pkfiles(p).size(), 1u);
    EXPECT_TRUE(endswith(r.r.err, "\r\n1 font was missing: nosuchfont [mag 833]\r\n")) << r.r.err;
}

// mktexpk by argument vector, into the test's own TEXMFVAR.
void mktexpk(const texlive& t, const kprog& p, const std::string& font, int dpi) {
    runopts o = t.opts();
    o.args = {"--mfmode", p.mode,
              "--bdpi",   std::to_string(p.base),
              "--mag",    "0+" + std::to_string(dpi) + "/" + std::to_string(p.base),
              "--dpi",    std::to_string(dpi),
              font};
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
    struct way {
        const char* env;
        const char* arg;
    } ways[] = {{"0", nullptr}, {nullptr, "-eMKTEXPK=0"}};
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
            EXPECT_EQ(r.r.err.find("making "), std::string::npos) << r.r.err;
            EXPECT_EQ(r.r.err.find("mktexpk"), std::string::npos) << r.r.err;
            EXPECT_EQ(t.pkfiles(p), before);
            std::string dpi = std::to_string(p.dpi);
            EXPECT_NE(r.r.err.find("%Kpathsea [cmr10." + dpi + "pk] mode [" + p.mode +
                                   "]--[NOT FOUND]\r\n"),
                      std::string::npos)
                << r.r.err;
            EXPECT_NE(r.r.err.find("%Kpathsea [cmr10." + std::to_string(p.lowerdpi) + "pk] mode [" +
                                   p.mode + "]--[" + before[0] + "]\r\n%Open [" + before[0] +
                                   "] mode [rb]--[OK]\r\n"),
                      std::string::npos)
                << r.r.err;
            std::string pxl = "%Kpathsea has no PXL fonts: PXL is left out of FONTLIST\r\n";
            size_t at = r.r.err.find(pxl);
            EXPECT_NE(at, std::string::npos) << r.r.err;
            EXPECT_EQ(r.r.err.find(pxl, at + 1), std::string::npos) << "said more than once";
            EXPECT_NE(
                r.r.err.find("\r\nFont file [cmr10 [mag " + std::to_string(p.basemag) +
                             "]] could not be opened.\r\n---using nearest neighbor [" + before[0] +
                             " [mag " + std::to_string(p.lowermag) + "]] instead.\r\n"),
                std::string::npos)
                << r.r.err;
        }
    }
}

// ---- dotfonts ----

runresult dotfonts(const kprog& p, std::vector<std::string> args, runopts o) {
    args.insert(args.begin(), {"--for", p.name});
    o.args = args;
    return runprog("dotfonts", o);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        out.push_back(text.substr(at, nl - at));
    return out;
}

// The listing's line for a font at the program's resolution: what it uses.
std::string listed(const kprog& p, const std::string& font, const std::string& what) {
    return font + " [mag " + std::to_string(p.basemag) + "] " + std::to_string(p.dpi) +
           " dpi: " + what;
}

// The listing says, per font, what the program will use: what kpathsea
// has, that mktexpk will make it, a neighbour's file, or nothing.
TEST(Dotfonts, ListsWhatTheProgramWillUse) {
    std::string dvi = nosuchdoc();
    for (const kprog& p : kprogs) {
        SCOPED_TRACE(p.name);
        texlive t;
        std::string dpi = std::to_string(p.dpi);
        runresult r = dotfonts(p, {dvi}, t.opts());
        EXPECT_EQ(r.status, 0) << r.err;
        std::string made = std::string("made by mktexpk in mode ") + p.mode + " when printed";
        EXPECT_EQ(lines(r.out), (std::vector<std::string>{listed(p, "cmr10", made),
                                                          listed(p, "nosuchfont", made)}));
        EXPECT_TRUE(t.pkfiles(p).empty()) << "the listing made a font";

        mktexpk(t, p, "cmr10", p.lowerdpi);
        std::string near = t.pkfiles(p).at(0);
        runopts off = t.opts();
        off.env["MKTEXPK"] = "0";
        r = dotfonts(p, {dvi}, off);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(lines(r.out),
                  (std::vector<std::string>{
                      listed(p, "cmr10",
                             near + " (nearest neighbor, mag " + std::to_string(p.lowermag) + ")"),
                      listed(p, "nosuchfont", "missing")}));

        // Given TEXFONTS, the layout's names.
        runopts layout = t.opts();
        std::string dir = tempdir() + "/";
        fs::create_directories(dir + dpi);
        fs::copy_file(near, dir + dpi + "/cmr10.pk");
        r = dotfonts(p, {"-eTEXFONTS=" + dir, dvi}, layout);
        ASSERT_EQ(lines(r.out).size(), 2u) << r.out;
        EXPECT_EQ(lines(r.out)[0], listed(p, "cmr10", dir + dpi + "\\cmr10.pk"));
    }
}

// --make fills an empty directory in the TEXFONTS layout; the program then
// prints from it without a warning.
TEST(Dotfonts, MakesEveryFontIntoALayoutTheProgramPrintsFrom) {
    for (const kprog& p : kprogs) {
        SCOPED_TRACE(p.name);
        texlive t;
        std::string dir = tempdir() + "/made";
        runopts o = t.opts();
        o.cwd = t.top;
        runresult r = dotfonts(p, {"--make", dir, testdata("docs/kpse_plain.dvi")}, o);
        ASSERT_EQ(r.status, 0) << r.err;
        std::multiset<std::string> made = dotfontsmade(r.err, p);
        EXPECT_EQ(made.size(), 10u) << r.err;
        for (const std::string& f : made) {
            std::string name = f.substr(0, f.find('.'));
            std::string res = f.substr(f.find('.') + 1, f.size() - f.find('.') - 3);
            EXPECT_TRUE(fs::exists(fs::path(dir) / res / (name + ".pk"))) << f;
        }
        EXPECT_TRUE(t.pkfiles(p).empty()) << "kpathsea's cache was used";
        runopts print = t.opts();
        print.env["TEXFONTS"] = dir + "/";
        printed out = ::print(p, {testdata("docs/kpse_plain.dvi")}, {"-q"}, print);
        EXPECT_EQ(out.r.status, 0) << out.r.err;
        EXPECT_EQ(out.r.err.find("Font file"), std::string::npos) << out.r.err;
        EXPECT_EQ(out.r.err.find("\r\n"), std::string::npos) << "a message: " << out.r.err;
    }
}

// A name that could become another path, or holds what METAFONT should not
// read, is refused by name; a font no source makes is named too. Both make
// the run end with status 1, after every other font was made.
TEST(Dotfonts, RefusesNamesAndNamesWhatCouldNotBeMade) {
    const char* bad[] = {"../cmr10", "fonts/cmr10", "fonts\\cmr10", "..",
                         "cm r10",   "cmr10;x",     "cmr$10"};
    dviwriter d;
    d.bop().eop();
    int k = 0;
    for (const char* name : bad) d.deffont({k++, 0, 655360, 655360, "", name});
    d.deffont({k++, 0, 655360, 655360, "", "nosuchfont"});
    d.deffont({k++, 0, 655360, 655360, "", "cmr10"});
    d.post();
    std::string top = tempdir();
    d.save(top + "/names.dvi");
    const kprog& p = kprogs[0];
    texlive t;
    std::string dir = top + "/made";
    runopts o = t.opts();
    o.cwd = top;
    runresult r = dotfonts(p, {"--make", dir, top + "/names.dvi"}, o);
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* name : bad)
        EXPECT_NE(r.err.find(std::string("dotfonts: font name [") + name + "] refused"),
                  std::string::npos)
            << name << "\n"
            << r.err;
    EXPECT_NE(r.err.find(
                  "dotfonts: font [nosuchfont] at 167 dpi could not be made: mf ended with status"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fileexists(dir + "/167/cmr10.pk"));
    std::vector<std::string> all = t.files(top);
    for (const std::string& f : all)
        EXPECT_TRUE(f == top + "/names.dvi" || f == dir + "/167/cmr10.pk") << "made: " << f;

    // A program that is not one of the three, or a switch of theirs that
    // means nothing here, is a usage error.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--for", "lpr", "names.dvi"},
          std::vector<std::string>{"--for", "tshdrv", "-b", "names.dvi"},
          std::vector<std::string>{"--for", "tshdrv"}}) {
        o.args = args;
        runresult u = runprog("dotfonts", o);
        EXPECT_EQ(u.status, 1) << args[1];
        EXPECT_NE(u.err.find("Usage: dotfonts --for tshdrv|epsdrv|necdrv"), std::string::npos)
            << u.err;
    }
}

}   // namespace
