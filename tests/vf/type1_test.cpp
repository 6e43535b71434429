// What the dvips map file of this TeX Live says of Type 1 fonts, read as
// mktexpk reads it, and the ps2pk command made from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fonts/type1.h"
#include "tests/support/runprog.h"

namespace {

// Asks kpathsea where the installed map lies and returns its whole text, so what the tests see
// depends on the local TeX installation.
std::string psfontsmap() {
    // The path comes back with the line end that kpsewhich prints, which has to go before it can
    // name a file.
    std::string path = shellout("kpsewhich --format=map psfonts.map");
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return readfile(path);
}

TEST(type1, MapLinesGiveFontEncodingSlantAndExtension) {
    std::string map = psfontsmap();
    struct want {
        const char* name;
        const char* fontfile;
        const char* encfile;
        const char* slant;
        const char* extend;
    };
    // The first two fonts share one outline and encoding and differ only in the extension. Slant
    // and extension are compared as text, so ".82" must not become "0.82".
    const want cases[] = {
        {"ptmr8r", "utmr8a.pfb", "8r.enc", "", ""},
        {"ptmr8rn", "utmr8a.pfb", "8r.enc", "", ".82"},
        {"psyro", "usyr.pfb", "", ".167", ""},
        {"ec-lmr10", "lmr10.pfb", "lm-ec.enc", "", ""},
    };
    for (const want& c : cases) {
        psfont f = psmapentry(map, c.name);
        EXPECT_TRUE(f.found) << c.name;
        EXPECT_EQ(f.fontfile, c.fontfile) << c.name;
        EXPECT_EQ(f.encfile, c.encfile) << c.name;
        EXPECT_EQ(f.slant, c.slant) << c.name;
        EXPECT_EQ(f.extend, c.extend) << c.name;
    }
    EXPECT_FALSE(psmapentry(map, "ptmr8").found) << "a prefix of a name is not the name";
    EXPECT_FALSE(psmapentry(map, "nosuchfont").found);
}

TEST(type1, TheLastLineForANameWins) {
    // Only the last line carries a slant, so finding ".2" shows that its options are taken along
    // with its font file.
    std::string map = "a Old <old.pfb\nab Other <ab.pfb\na New \" .2 SlantFont \" <new.pfb\n";
    psfont f = psmapentry(map, "a");
    EXPECT_EQ(f.fontfile, "new.pfb");
    EXPECT_EQ(f.slant, ".2");
}

TEST(type1, Ps2pkWordsAtThePrintersResolutions) {
    psfont f;
    f.fontfile = "utmr8a.pfb";
    f.encfile = "8r.enc";
    f.extend = ".82";
    std::vector<std::string> want = {"ps2pk", "-X288",    "-Y259",      "-R240",
                                     "-E.82", "-e8r.enc", "utmr8a.pfb", "out.pk"};
    // The vertical resolution keeps the printer's ratio: 288 x 216 / 240 = 259.2, cut to 259. The
    // empty slant adds no word.
    EXPECT_EQ(ps2pkargs(f, 288, ydpiof(288, 240, 216), 240, "out.pk"), want);
    EXPECT_EQ(ydpiof(240, 240, 216), 216);
    EXPECT_EQ(ps2pkmode(240, 216), "ps2pk240x216");
}

TEST(type1, WordsRunWithoutAShell) {
    EXPECT_TRUE(runwords({"true"}, true));
    EXPECT_FALSE(runwords({"false"}, true));
    EXPECT_FALSE(runwords({"/nonexistent/program"}, true));
    std::string dir = tempdir();
    // A word that a shell would split and expand stays one argument.
    EXPECT_TRUE(runwords({"touch", dir + "/a b;$(x)"}, true));
    // Success of touch alone would prove little, since split words could also name files; the
    // literal name must exist.
    EXPECT_TRUE(fileexists(dir + "/a b;$(x)"));
}

}   // namespace
