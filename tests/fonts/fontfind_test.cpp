// Font file names, the magnification walk and the substitution file (tshdrv:
// base magnification 833, so a font at design size is looked for at 167 dpi).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/openfont.h"
#include "core/fonts/subfile.h"
#include "core/front/switches.h"
#include "tests/fonts/fontfixture.h"
#include "tests/support/runprog.h"

namespace {

// Each argument is the place of that file type in the search order, the lowest first; -1 leaves
// the type out. ranks(2, -1, -1) therefore gives gf names alone.
void ranks(int gf, int pk, int pxl) {
    sw.gfpos = static_cast<int16_t>(gf);
    sw.pkpos = static_cast<int16_t>(pk);
    sw.pxlpos = static_cast<int16_t>(pxl);
}

// The result is M / 5 rounded to the nearest integer: 1197 gives 239.4 and so 239, 1203 gives
// 240.6 and so 241. A fifth of an integer cannot end in exactly one half, so no tie needs a rule.
TEST(FontDpi, NearestIntegerToAFifth) {
    struct {
        int m, dpi;
    } cases[] = {
        {1200, 240}, {833, 167},  {1800, 360}, {1440, 288},  {1000, 200},
        {1197, 239}, {1202, 240}, {1203, 241}, {6450, 1290}, {167, 33},
    };
    for (auto& c : cases) EXPECT_EQ(fontdpi(c.m), c.dpi) << "M = " << c.m;
}

// The directory depends on the file type: pk and gf files stand under the dots per inch, pxl files
// under the magnification itself, so M = 1200 gives 240 for the first two and 1200 for pxl. The
// positions are compared with one another and need not start at 0, as in the third case, where pxl
// at 1 comes before pk at 2.
TEST(Mkfntnam, CandidatesInFontlistOrder) {
    struct {
        int gf, pk, pxl;
        const char* dir;
        const char* name;
        int m;
        std::vector<std::string> want;
    } cases[] = {
        {1,
         0,
         2,
         "\\TEX\\FONTS\\",
         "cmr10",
         1200,
         {"\\TEX\\FONTS\\240\\cmr10.pk", "\\TEX\\FONTS\\240\\cmr10.gf",
          "\\TEX\\FONTS\\1200\\cmr10.pxl"}},
        {1,
         2,
         -1,
         "d:\\tex\\fonts\\",
         "cmr10",
         833,
         {"d:\\tex\\fonts\\167\\cmr10.gf", "d:\\tex\\fonts\\167\\cmr10.pk"}},
        {-1, 2, 1, "d:\\f\\", "cmbx10", 1440, {"d:\\f\\1440\\cmbx10.pxl", "d:\\f\\288\\cmbx10.pk"}},
        {-1, -1, 2, "", "cmr10", 833, {"833\\cmr10.pxl"}},
        {2, -1, -1, "", "sub\\cmr10", 1000, {"200\\sub\\cmr10.gf"}},
    };
    for (auto& c : cases) {
        ranks(c.gf, c.pk, c.pxl);
        EXPECT_EQ(mkfntnam(c.dir, c.name, c.m), c.want) << c.name << " at " << c.m;
    }
}

class FontWalk : public fontstate_test {};

TEST_F(FontWalk, ExactMagnificationOpensWithoutWarning) {
    putfont("167/cmr10.pk");
    font_entry* f = addfont("cmr10", 833);
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    // The entry keeps the name with its backslash although the file was written to 167/cmr10.pk on
    // disk.
    EXPECT_EQ(std::string(f->filename), fontdir + "167\\cmr10.pk");
    EXPECT_EQ(err, "");
}

// The lower neighbour wins by the order of trial, not by distance: 792 is 41 away from 833, but
// 864 only 31.
TEST_F(FontWalk, LowerNeighbourBeforeHigherWithWarning) {
    // 833 stands between 792 (158 dpi) and 864 (173 dpi) in the family.
    putfont("158/cmr10.pk", "lower");
    putfont("173/cmr10.pk", "higher");
    font_entry* f = addfont("cmr10", 833);
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    EXPECT_EQ(std::string(f->filename), fontdir + "158\\cmr10.pk");
    EXPECT_EQ(
        err, "\r\nFont file [cmr10 [mag 833]] could not be opened.\r\n---using nearest neighbor [" +
                 fontdir + "158\\cmr10.pk [mag 792]] instead.\r\n");
}

// Magnification numbers of the font names the walk tried, in order.
std::vector<std::string> tried(const std::string& err) {
    std::vector<std::string> names;
    // A failed search for a substitution file is traced in the same form as a failed font, so
    // names ending in .sub are dropped. The length test comes first because size() - 4 would wrap
    // around for a shorter name.
    for (const std::string& n : tracednames(err, "FAILED"))
        if (n.size() < 4 || n.compare(n.size() - 4, 4, ".sub") != 0) names.push_back(n);
    return names;
}

TEST_F(FontWalk, GfOnlyTriesGfNamesAtEveryMagnification) {
    ranks(2, -1, -1);
    sw.debug = 0x10;
    font_entry* f = addfont("cmr10", 1000);
    std::string err = stderrof([&] { usefont(f); });
    EXPECT_EQ(ft.fontfp, nullptr);
    std::vector<std::string> names = tried(err);
    // With one file type in use a magnification gives one name, and no font file exists to end the
    // walk early, so the count is that of the magnifications tried. The test stops here on a wrong
    // count because the loop below indexes the list.
    ASSERT_EQ(names.size(), 99u) << err;
    for (const std::string& n : names) EXPECT_EQ(n.substr(n.size() - 3), ".gf") << n;
    // 1000, then 951 and 1037, then 946 and 1042.
    const char* first[] = {"200\\", "190\\", "207\\", "189\\", "208\\"};
    // The directories are the rounded fifths: 951 gives 190, 1037 gives 207, 946 gives 189 and
    // 1042 gives 208.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(names[i], fontdir + first[i] + "cmr10.gf");
}

// The dots per inch in a candidate name below fontdir.
int dpiof(const std::string& name, const std::string& dir) {
    // The name must begin with dir. stoi stops at the first character that is no digit, here the
    // backslash, so 167\cmrx.pk below dir gives 167.
    return std::stoi(name.substr(dir.size()));
}

// At either end of the family there are neighbours on one side only, so the walk must go on in
// that direction until the table is used up instead of stopping where the other side is missing.
TEST_F(FontWalk, EndsOfTheFamilyWalkOneWayOverTheWholeTable) {
    ranks(-1, 0, -1);
    sw.debug = 0x10;
    for (int mag : {167, 6450}) {
        font_entry* f = addfont("cmrx", mag);
        std::string err = stderrof([&] { usefont(f); });
        std::vector<std::string> names = tried(err);
        ASSERT_EQ(names.size(), 99u) << "from " << mag;
        for (size_t i = 1; i < names.size(); ++i) {
            // Equal values are allowed because different magnifications can round to the same dots
            // per inch, as 1000 and 1001 both do to 200.
            int a = dpiof(names[i - 1], fontdir), b = dpiof(names[i], fontdir);
            if (mag == 167)
                EXPECT_LE(a, b) << names[i];
            else
                EXPECT_GE(a, b) << names[i];
        }
        EXPECT_EQ(dpiof(names.front(), fontdir), mag == 167 ? 33 : 1290);
        EXPECT_EQ(dpiof(names.back(), fontdir), mag == 167 ? 1290 : 33);
    }
}

// The walk has no limit of distance: the one file present stands at the opposite end of the family
// from the 167 asked for, and it is still taken, with the warning.
TEST_F(FontWalk, FarEndOfTheFamilyIsFound) {
    putfont("1290/cmr10.pk");
    font_entry* f = addfont("cmr10", 167);
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    EXPECT_NE(err.find("[cmr10 [mag 167]] could not be opened.\r\n---using nearest neighbor [" +
                       fontdir + "1290\\cmr10.pk [mag 6450]]"),
              std::string::npos)
        << err;
}

TEST_F(FontWalk, AreaNamesAreNotLookedUp) {
    // A DVI font area is a directory from outside input: no name is tried.
    sw.debug = 0x10;
    // The area length 8 covers "myfonts\", which leaves 5 characters for the name proper.
    font_entry* f = addfont("myfonts\\cmr10", 833, 8);
    std::string err = stderrof([&] { usefont(f); });
    EXPECT_EQ(tried(err), std::vector<std::string>{});
    EXPECT_NE(err.find("Font name [myfonts\\cmr10] holds a directory"), std::string::npos) << err;
    EXPECT_EQ(ft.fontfp, nullptr);
}

TEST_F(FontWalk, SubstituteAtTheSameMagnification) {
    // A line without a magnification on its right side keeps that of the font, so cmr12 is looked
    // for at 833 and thus in directory 167.
    writefile(sw.subname, "cmr10 -> cmr12\n");
    putfont("167/cmr12.pk");
    putfont("158/cmr10.pk");   // a neighbour comes later than a substitute
    font_entry* f = addfont("cmr10", 833);
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    EXPECT_EQ(std::string(f->filename), fontdir + "167\\cmr12.pk");
    EXPECT_EQ(err, "\r\nSubstituting font file [cmr10 [mag 833]] by [" + fontdir +
                       "167\\cmr12.pk [mag 833]]\r\n");
}

TEST_F(FontWalk, SubstituteAtItsOwnMagnification) {
    writefile(sw.subname, "cmr10.833 -> cmr12.1000\n");
    // The new magnification 1000 leads to directory 200. Only a gf file stands there, so the pk
    // candidate, first in the default order, has to fail before this one is found.
    putfont("200/cmr12.gf");
    font_entry* f = addfont("cmr10", 833);
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    EXPECT_EQ(err, "\r\nSubstituting font file [cmr10 [mag 833]] by [" + fontdir +
                       "200\\cmr12.gf [mag 1000]]\r\n");
}

class FontSub : public fontstate_test {
protected:
    // mag has no value until fontsub writes it. The cases of LineForms that find nothing still
    // expect 0, so fontsub has to set it then as well.
    struct answer {
        bool found;
        std::string name;
        int mag;
        std::string err;
    };
    answer ask(const char* name, int m) {
        answer a;
        a.err = stderrof([&] { a.found = fontsub(name, m, a.name, a.mag); });
        return a;
    }
};

// A magnification of 0 in the answer means that the line names none to use, and the caller keeps
// the font's own. A magnification on the left limits the line to that size; one on the right
// counts only if the left has one too, as the last case shows. Names match without regard to case,
// and the first matching line wins.
TEST_F(FontSub, LineForms) {
    struct {
        const char* file;
        const char* font;
        int m;
        bool found;
        const char* name;
        int mag;
    } cases[] = {
        {"CMR10 -> cmr12\n", "cmr10", 833, true, "cmr12", 0},
        {"cmr10 -> cmr12\n", "CmR10", 1000, true, "cmr12", 0},
        {"cmr10.833 -> cmr12.1000\n", "cmr10", 833, true, "cmr12", 1000},
        {"cmr10.833 -> cmr12.1000\n", "cmr10", 1000, false, "", 0},
        {"cmr10 833 -> cmr12 1000\n", "cmr10", 833, true, "cmr12", 1000},
        {"  cmr10   833->cmr12 1000", "cmr10", 833, true, "cmr12", 1000},
        {"cmr10 -> cmr12 % twelve will do\n", "cmr10", 833, true, "cmr12", 0},
        {"cmr10 -> cmr12\r\n", "cmr10", 833, true, "cmr12", 0},
        {"%cmr10 -> cmr12\n\n   \n", "cmr10", 833, false, "", 0},
        {"cmr10 -> cmr9\ncmr10 -> cmr12\n", "cmr10", 833, true, "cmr9", 0},
        {"cmr10.1000 -> cmr12.1000\ncmr10 -> cmr9\n", "cmr10", 833, true, "cmr9", 0},
        {"cmr9 -> cmr12\n", "cmr10", 833, false, "", 0},
        {"cmr10 -> cmr12.1000\n", "cmr10", 833, true, "cmr12", 0},
    };
    for (auto& c : cases) {
        // The lines read stay in memory between lookups, so without this call the next case would
        // be answered from the file of the case before.
        closesubfile();
        writefile(sw.subname, c.file);
        answer a = ask(c.font, c.m);
        EXPECT_EQ(a.found, c.found) << c.file;
        EXPECT_EQ(a.name, c.name) << c.file;
        EXPECT_EQ(a.mag, c.mag) << c.file;
        EXPECT_EQ(a.err, "") << c.file;
    }
}

// Comment lines count too, so the bad lines are numbers 2 (no arrow) and 3 (no new name). The
// report shows the line as it was taken apart: the point before 833 has become a blank.
TEST_F(FontSub, BadLineIsReportedAndSkipped) {
    writefile(sw.subname, "% fonts\ncmr10.833 cmr12\ncmr10 ->\ncmr10 -> cmr9\n");
    answer a = ask("cmr10", 833);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.name, "cmr9");
    EXPECT_EQ(a.err, "\r\nfontsub():  Bad font substitution at line 2 in file [" + sw.subname +
                         "]: [cmr10 833 cmr12]\r\n"
                         "\r\nfontsub():  Bad font substitution at line 3 in file [" +
                         sw.subname + "]: [cmr10 ->]\r\n");
}

TEST_F(FontSub, LongLinesAndNamesStayWhole) {
    std::string oldname(80, 'a'), newname(90, 'b');
    writefile(sw.subname,
              "%" + std::string(300, 'x') + "\nnot a line\n" + oldname + " -> " + newname + "\n");
    answer a = ask(oldname.c_str(), 833);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.name, newname);
    // The 300-character comment is one line, so the bad one is line 2.
    EXPECT_NE(a.err.find("at line 2 in file"), std::string::npos) << a.err;
}

// After the removal an open by name would fail, so the second answer can only come from what the
// first lookup kept.
TEST_F(FontSub, FileOpenedOnceAndRewound) {
    writefile(sw.subname, "cmr10 -> cmr12\n");
    EXPECT_TRUE(ask("cmr10", 833).found);
    std::remove(sw.subname.c_str());   // still open: read again from its start
    answer a = ask("cmr10", 1000);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.name, "cmr12");
}

// The fixture's sw.subname names a file that does not exist, so the search goes on to
// texfonts.sub.
TEST_F(FontSub, GeneralFileInInputDirectory) {
    writefile(inputdir + "texfonts.sub", "cmr10 -> cmr12\n");
    EXPECT_TRUE(ask("cmr10", 833).found);
    EXPECT_EQ(sb.subpath, inputdir + "texfonts.sub");
}

TEST_F(FontSub, GeneralFileInCurrentDirectoryBeforeInputDirectory) {
    writefile(inputdir + "texfonts.sub", "cmr10 -> cmr9\n");
    writefile(tmp + "/texfonts.sub", "cmr10 -> cmr12\n");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tmp.c_str()), 0);
    answer a = ask("cmr10", 833);
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked; otherwise a failing check could leave later tests in the temporary directory.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(a.name, "cmr12");
    EXPECT_EQ(sb.subpath, "texfonts.sub");
}

TEST_F(FontSub, RunsFileBeforeGeneralFile) {
    writefile(inputdir + "texfonts.sub", "cmr10 -> cmr9\n");
    writefile(sw.subname, "cmr10 -> cmr12\n");
    EXPECT_EQ(ask("cmr10", 833).name, "cmr12");
}

TEST_F(FontSub, NoFileTurnsSubstitutionOffForTheRun) {
    sw.debug = 0x18;
    answer a = ask("cmr10", 833);
    EXPECT_FALSE(a.found);
    EXPECT_FALSE(sb.subon);
    // The three names are the run's own file, texfonts.sub in the current directory and
    // texfonts.sub in the input directory.
    EXPECT_EQ(tracednames(a.err, "FAILED").size(), 3u) << a.err;
    // A file that appears later, say for the next DVI file, is not looked for.
    writefile(sw.subname, "cmr10 -> cmr12\n");
    // Tracing is still on, so an empty text shows that no open was even tried.
    a = ask("cmr10", 833);
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.err, "");
}

// What the substitution file can hold without harm: anything. Devices and
// FIFOs are not read, size and line length are bounded, and its warnings stop.
TEST_F(FontSub, OnlyRegularFilesAreRead) {
    std::string fifo = tmp + "/fifo.sub";
    // Nothing writes to this FIFO, so an ordinary blocking open for reading would wait for ever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = tmp + "/zero.sub";
    // The link has an ordinary name in tmp; the kind of file must be judged by its target, which
    // has no end.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    writefile(inputdir + "texfonts.sub", "cmr10 -> cmr12\n");
    for (const std::string& name : {fifo, zero, std::string("/dev/urandom"), tmp}) {
        closesubfile();
        // The state is cleared as well, so that each name begins a search of its own with no path
        // or switch left from the last one.
        sb = substate{};
        sw.subname = name;
        answer a = ask("cmr10", 833);   // must neither hang nor grow
        EXPECT_EQ(a.err, "\r\nfontsub():  Substitution file [" + name +
                             "] is not a regular file--not read\r\n")
            << name;
        // The next name of the search is still tried.
        EXPECT_TRUE(a.found) << name;
        EXPECT_EQ(a.name, "cmr12") << name;
        EXPECT_EQ(sb.subpath, inputdir + "texfonts.sub");
    }
}

TEST_F(FontSub, ReadOnceForEveryLookupOfTheRun) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "font" + std::to_string(i) + " -> other" + std::to_string(i) + "\n";
    text += "cmr10 -> cmr12\n";
    writefile(sw.subname, text);
    // Bit 0x08 traces successful opens; a second open of the file would add a second name to the
    // list.
    sw.debug = 0x08;
    answer a = ask("cmr10", 833);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(tracednames(a.err, "OK"), std::vector<std::string>{sw.subname});
    std::string err = stderrof([&] {
        std::string n;
        int m;
        for (int i = 0; i < 2000; ++i) EXPECT_FALSE(fontsub("nofont", 833 + i, n, m));
        EXPECT_TRUE(fontsub("font19999", 1000, n, m));
        EXPECT_EQ(n, "other19999");
    });
    EXPECT_EQ(err, "");   // not opened again
}

TEST_F(FontSub, SizeIsBoundedAndTheCutLineDropped) {
    // A filler line takes 96 bytes: 15 up to the percent sign, 80 of comment and the newline.
    std::string line = "cmr9 -> cmr9x %" + std::string(80, 'c') + "\n";
    std::string text;
    while (text.size() + 2 * line.size() <= (size_t)SUBMAXBYTES) text += line;
    // The loop leaves between 96 and 191 bytes below the limit, so the count of p's lies between
    // 89 and 184 and cannot wrap below zero.
    text += "%" + std::string(SUBMAXBYTES - 5 - text.size() - 2, 'p') +
            "\n";                 // up to 5 bytes before the limit
    // Five of the 15 bytes, exactly "cmr10", lie inside the limit. That piece must be dropped
    // silently: taken as a line, it would add a bad-line warning to the text compared below.
    text += "cmr10 -> cmr12\n";   // straddles the limit: not read
    text += "cmr11 -> cmr12\n";   // beyond it
    writefile(sw.subname, text);
    answer a = ask("cmr10", 833);
    EXPECT_FALSE(a.found);
    EXPECT_FALSE(ask("cmr11", 833).found);
    EXPECT_TRUE(ask("cmr9", 833).found);
    EXPECT_EQ(a.err, "\r\nfontsub():  Substitution file [" + sw.subname + "] is larger than " +
                         std::to_string(SUBMAXBYTES) + " bytes--the rest is not read\r\n");
}

TEST_F(FontSub, OverlongLineSkippedWithItsNumber) {
    writefile(sw.subname,
              "cmr8 -> cmr9\ncmr10 -> " + std::string(SUBMAXLINE, 'x') + "\ncmr10 -> cmr12\n");
    answer a = ask("cmr10", 833);
    // The overlong line also begins with cmr10 and stands earlier, so a line cut to length instead
    // of skipped would answer with a name made of x's.
    EXPECT_EQ(a.name, "cmr12");
    EXPECT_EQ(a.err, "\r\nfontsub():  Line 2 in file [" + sw.subname + "] is longer than " +
                         std::to_string(SUBMAXLINE) + " characters--skipped\r\n");
}

TEST_F(FontSub, WarningsStopAfterAFewDozen) {
    std::string text;
    for (int i = 1; i <= 1000; ++i) text += "bad line " + std::to_string(i) + "\n";
    text += "cmr10 -> cmr12\n";
    writefile(sw.subname, text);
    answer a = ask("cmr10", 833);
    EXPECT_TRUE(a.found);
    size_t n = 0;
    // Moving one character past each hit keeps find from returning the same one again.
    for (size_t at = 0; (at = a.err.find("Bad font substitution", at)) != std::string::npos; ++at)
        ++n;
    EXPECT_EQ(n, (size_t)SUBMAXWARN);
    // Bad line i stands at line i of the file, so the last one reported carries the number of the
    // limit itself.
    EXPECT_NE(a.err.find("at line " + std::to_string(SUBMAXWARN) + " in"), std::string::npos);
    std::string last =
        "\r\nfontsub():  Further warnings about file [" + sw.subname + "] suppressed\r\n";
    // This check comes first because the unsigned subtraction below would wrap around on a shorter
    // text.
    ASSERT_GE(a.err.size(), last.size());
    EXPECT_EQ(a.err.substr(a.err.size() - last.size()), last);
    EXPECT_EQ(ask("cmr11", 833).err, "");   // and the file is not read again
}

}   // namespace
