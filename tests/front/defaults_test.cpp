// Defaults, the environment's overrides, the bit tables and the usage text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/bitmasks.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "core/front/switches.h"
#include "core/front/usage.h"
#include "tests/front/frontfix.h"
#include "tests/support/faultof.h"

namespace {

using setdefs_ = frontest;

// Checks what setdefs leaves in sw, first from the built-in values and then with environment
// variables set, and after that the mask tables and the usage text. The fixture has already called
// setdefs in a cleared environment, so the first test just looks at the result. Tests that set
// variables call setdefs again themselves and end with freshrun, because the environment belongs
// to the whole process.
TEST_F(setdefs_, BuiltInValuesOfTshdrv) {
    EXPECT_EQ(sw.helpline, "man tshdrv");
    EXPECT_EQ(sw.inputdir, "d:\\tex\\inputs\\");
    EXPECT_EQ(sw.fontdir, "d:\\tex\\fonts\\");
    EXPECT_EQ(sw.fmtorder, "PK-GF-PXL");
    EXPECT_EQ(sw.usermag, 833);
    EXPECT_EQ(sw.nranges, 0);
    EXPECT_EQ(sw.debug, 0);
    EXPECT_DOUBLE_EQ(sw.xoffin, 1.0);
    EXPECT_DOUBLE_EQ(sw.yoffin, 1.0);
    EXPECT_TRUE(sw.logging && sw.preload && sw.hires);
    EXPECT_FALSE(sw.wholefile || sw.quiet || sw.reverse || sw.rleout);
    EXPECT_TRUE(sw.subname.empty());
}

TEST_F(setdefs_, EnvironmentReplacesEvenWhenEmpty) {
    setenv("FONTLIST", "GF", 1);
    // A variable that is set but empty still counts, so fontdir becomes empty and does not fall
    // back to the built-in path.
    setenv("TEXFONTS", "", 1);
    setenv("TEXINPUTS", "c:\\in", 1);
    setdefs();
    EXPECT_EQ(sw.fmtorder, "GF");
    EXPECT_EQ(sw.fontdir, "");
    EXPECT_EQ(sw.inputdir, "c:\\in");
    EXPECT_EQ(sw.helpline, "man tshdrv");
    freshrun();
}

TEST_F(setdefs_, DotsFromTheEnvironment) {
    setenv("DOTS", "all", 1);
    setdefs();
    EXPECT_TRUE(sw.alldots);
    setenv("DOTS", "printer", 1);
    setdefs();
    EXPECT_FALSE(sw.alldots);
    setenv("DOTS", "every", 1);
    // A value other than printer or all ends the run; it is not skipped in favour of the default.
    fault f = faultof(setdefs);
    EXPECT_STREQ(f.why(),
                 "setdefs():  DOTS=every in the environment--expected DOTS=printer or DOTS=all");
    EXPECT_EQ(f.status, 1);
    unsetenv("DOTS");
    freshrun();
}

TEST_F(setdefs_, BitTables) {
    EXPECT_EQ(mask.tailmask[0], 0xFFFFFFFFu);
    // tailmask[n] clears the n leftmost bits: 0xFFFFFFFF >> 12 is 0x000FFFFF.
    EXPECT_EQ(mask.tailmask[1], 0x7FFFFFFFu);
    EXPECT_EQ(mask.tailmask[12], 0x000FFFFFu);
    EXPECT_EQ(mask.tailmask[31], 0x00000001u);
    EXPECT_EQ(mask.bitmask[0], 0x80000000u);
    // bitmask counts from the left, so entry 9 is 0x80000000 >> 9; pow2 counts from the right.
    EXPECT_EQ(mask.bitmask[9], 0x00400000u);
    EXPECT_EQ(mask.bitmask[31], 0x00000001u);
    EXPECT_EQ(mask.pow2[0], 1u);
    EXPECT_EQ(mask.pow2[31], 0x80000000u);
    EXPECT_EQ(mask.lowbits[0], 0u);
    EXPECT_EQ(mask.lowbits[5], 0x1Fu);
    // The table has 33 entries; a 32-bit shift by 32 is undefined in C++, so the full mask needs
    // its own check.
    EXPECT_EQ(mask.lowbits[32], 0xFFFFFFFFu);
}

std::string usage() {
    FILE* f = std::tmpfile();
    prusage(f);
    std::string text;
    std::rewind(f);
    for (int c; (c = std::getc(f)) != EOF;) text += (char)c;
    std::fclose(f);
    return text;
}

TEST_F(setdefs_, UsageNamesTheProgramAsInvokedAndTheHelpCommand) {
    run.pgmname = "./bin/tshdrv";
    sw.quiet = true;   // the usage text always carries the banner
    // The percent signs must come out unchanged, which shows that the help line is not used as a
    // format.
    sw.helpline = "see %s and %d";
    EXPECT_EQ(usage(),
              "[TeX82 DVI Translator Version 2.10]\r\n"
              "[Toshiba P-1351 180h x 180v dpi dot matrix printer]\r\n"
              "Usage: ./bin/tshdrv {-a} {-b} {-c#} {-d#} {-eENVNAME=value} {-ffontsubfile} {-l} "
              "{-m#} {-o#:#:#} {-o#:#} {-o#} {-p} {-r} {-x#{units}} {-y#{units}} dvifile(s)\r\n"
              "For documentation on this program, try the operating command(s):\r\n"
              "see %s and %d\r\n"
              "\r\n");
}

}   // namespace
