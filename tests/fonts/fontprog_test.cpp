// The programs as a user runs them on documents made by TeX with fonts made
// by METAFONT: font files closed and reopened, read whole with -a, missing
// or substituted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runprog.h"

namespace {

struct prog {
    const char* name;
    const char* ext;
    int basemag;
    int dpi;
    int left;   // files still open when the missing font of fonts_missing is looked for
};
const prog progs[] = {
    {"tshdrv", "tos", 833, 167, 2},    // three slots, all full: one given up
    {"epsdrv", "eps", 1200, 240, 3},   // five slots
};

struct run {
    runresult r;
    std::string dir;
};

run print(const prog& p, const std::string& doc, std::vector<std::string> args) {
    run out;
    out.dir = tempdir();
    writefile(out.dir + "/" + doc + ".dvi", readfile(testdata("docs/" + doc + ".dvi")));
    runopts o;
    o.args = std::move(args);
    o.args.push_back(doc);
    o.cwd = out.dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["TEXINPUTS"] = out.dir + "/";
    o.unset = {"FONTLIST", "DVIHELP", "EPSBMAP"};
    out.r = runprog(p.name, o);
    return out;
}

TEST(FontProgram, WholeFileReadingPrintsTheSameBytes) {
    for (const prog& p : progs) {
        run plain = print(p, "fonts_many", {"-q"});
        run whole = print(p, "fonts_many", {"-q", "-a"});
        ASSERT_EQ(plain.r.status, 0) << p.name << plain.r.err;
        ASSERT_EQ(whole.r.status, 0) << p.name << whole.r.err;
        EXPECT_EQ(plain.r.err.find("Font file"), std::string::npos) << p.name << plain.r.err;
        std::string a = readfile(plain.dir + "/fonts_many." + p.ext);
        std::string b = readfile(whole.dir + "/fonts_many." + p.ext);
        EXPECT_GT(a.size(), 1000u) << p.name;
        EXPECT_TRUE(a == b) << p.name << ": -a changed the printed output";
    }
}

bool endswith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every page is printed, but the run is no success: it ends with status 2
// and a last line, on the screen and in the log, naming the missing font.
TEST(FontProgram, MissingFontIsReportedAndLogged) {
    for (const prog& p : progs) {
        run r = print(p, "fonts_missing", {"-q"});
        ASSERT_EQ(r.r.status, 2) << p.name << r.r.err;
        std::string last =
            "\r\n1 font was missing: cmss10 [mag " + std::to_string(p.basemag) + "]\r\n";
        EXPECT_TRUE(endswith(r.r.err, last)) << p.name << r.r.err;
        EXPECT_TRUE(endswith(readfile(r.dir + "/fonts_missing.err"), last)) << p.name;
        std::string want =
            "Font file [cmss10 [mag " + std::to_string(p.basemag) + "]] could not be opened; " +
            std::to_string(p.left) +
            " font files are open\r\nProceeding with zero size characters for this font\r\n";
        EXPECT_NE(r.r.err.find("\r\n" + want + "Current TeX page counters: [0]\r\n"),
                  std::string::npos)
            << p.name << r.r.err;
        EXPECT_NE(readfile(r.dir + "/fonts_missing.err").find(want), std::string::npos) << p.name;
    }
}

TEST(FontProgram, SubstitutionFileReplacesTheMissingFont) {
    for (const prog& p : progs) {
        for (bool general : {false, true}) {
            // -f names the run's file; without it texfonts.sub is found in TEXINPUTS.
            std::string dir = tempdir();
            std::string sub = general ? dir + "/" + (p.dpi == 240 ? "TEXFONTS.SUB" : "texfonts.sub")
                                      : dir + "/mine.sub";
            writefile(sub, "% sans serif is not made\ncmss10 -> cmr10\n");
            runopts o;
            writefile(dir + "/fonts_missing.dvi", readfile(testdata("docs/fonts_missing.dvi")));
            o.args = {"-q"};
            if (!general) o.args.push_back("-f" + sub);
            o.args.push_back("fonts_missing");
            o.cwd = dir;
            o.env["TEXFONTS"] = testdata("fonts") + "/";
            o.env["TEXINPUTS"] = "/nonexistent/";
            if (general) o.env["TEXINPUTS"] = dir + "/";
            o.unset = {"FONTLIST", "DVIHELP", "EPSBMAP"};
            runresult r = runprog(p.name, o);
            ASSERT_EQ(r.status, 0) << p.name << r.err;
            EXPECT_NE(
                r.err.find("\r\nSubstituting font file [cmss10 [mag " + std::to_string(p.basemag) +
                           "]] by [" + testdata("fonts") + "/" + std::to_string(p.dpi) +
                           "\\cmr10.pk [mag " + std::to_string(p.basemag) + "]]\r\n"),
                std::string::npos)
                << p.name << " general " << general << r.err;
            EXPECT_EQ(r.err.find("could not be opened"), std::string::npos) << p.name << r.err;
        }
    }
}

}   // namespace
