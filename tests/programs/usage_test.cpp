// Command lines without DVI files: the usage text, the banner, -m warnings,
// and every bad switch.
#include <string>
#include <vector>

#include "tests/programs/progfix.h"

namespace {

// The size test comes first because size() - 4 is unsigned and would wrap for a shorter name.
// Being strict, it also passes over a file named just .err.
bool haslog(const std::string& dir) {
    for (const auto& n : listdir(dir))
        if (n.size() > 4 && n.substr(n.size() - 4) == ".err") return true;
    return false;
}

class eachprog : public ::testing::TestWithParam<const char*> {};

TEST_P(eachprog, NoArgumentsGivesTheUsageTextAndStatus1) {
    std::string prog = GetParam();
    std::string dir = tempdir();
    runresult r = rundrv(prog, {}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, usage(prog, prog));
    EXPECT_EQ(r.out, "");
    runopts o;
    o.env["DVIHELP"] = "man dvi";
    // DVIHELP's value takes the place of the whole "man tshdrv" line, not just of the name in it.
    // rundrv() finds the variable in o.env and therefore does not ask for it to be unset.
    EXPECT_EQ(rundrv(prog, {}, dir, o).err, usage(prog, prog, "man dvi"));
}

TEST_P(eachprog, UsageNamesTheProgramAsInvoked) {
    std::string prog = GetParam();
    runopts o;
    o.argv0 = "./bin/" + prog;
    // Calls runprog() directly, since rundrv() would put the bare program name back into argv0.
    runresult r = runprog(prog, o);
    EXPECT_EQ(r.status, 1);
    // Only the beginning is compared, as long as the expected usage text; anything printed after
    // it does not matter here.
    EXPECT_EQ(r.err.substr(0, usage(prog, o.argv0).size()), usage(prog, o.argv0));
}

TEST_P(eachprog, OnlySwitchesShowTheBannerUnlessQuiet) {
    std::string prog = GetParam();
    std::string dir = tempdir();
    // A line with switches but no file name counts as success, unlike the empty line above, which
    // gives status 1 and the usage text.
    const std::vector<std::vector<std::string>> lines = {{"-l"}, {"-b", "-c3", "-p"}, {"-o2:5"}};
    for (const auto& args : lines) {
        runresult r = rundrv(prog, args, dir);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, banner(prog)) << args[0];
        EXPECT_EQ(r.out, "");
    }
    runresult q = rundrv(prog, {"-q"}, dir);
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.err, "");
    // rundrv() names necdrv's printer sink inside this same directory, so the empty listing also
    // shows that no printer output was made by any of the four runs.
    EXPECT_TRUE(listdir(dir).empty());   // no DVI file: no output, no log
}

INSTANTIATE_TEST_SUITE_P(programs, eachprog, ::testing::Values("tshdrv", "epsdrv", "necdrv"));

// The line the program prints when it changes a magnification: req is what was asked for, v what
// is used instead, and a, b, c three members of the family around it. v is the middle one when it
// has neighbours on both sides, the first at the low end (0 gives 167 in ..167..183..201..) and
// the last at the high end (7000 gives 6450 in ..5375..5888..6450..).
std::string reset(int req, int v, int a, int b, int c) {
    return "\r\noption():  Requested magnification " + std::to_string(req) +
           " not available.\r\n\r\n  Magnification reset to nearest legal value " +
           std::to_string(v) + " in family .." + std::to_string(a) + ".." + std::to_string(b) +
           ".." + std::to_string(c) + "..\r\n";
}

// An empty warnings string means that the program must take the magnification silently.
struct magcase {
    const char* prog;
    const char* word;
    std::string warnings;
};

TEST(magswitch, WarningsBeforeTheBanner) {
    // A small number is a power of 1.2 applied to the program's base magnification: -m3 on tshdrv
    // is 833 x 1.728, reported as 1439 and reset to 1440. The values 0, 16, 1100 and 7000 are
    // reported just as given, so they are taken as magnifications themselves. The last row shows
    // that -M works like -m.
    const magcase cases[] = {
        {"tshdrv", "-m3", reset(1439, 1440, 1369, 1440, 1493)},
        {"tshdrv", "-m1", ""},
        {"tshdrv", "-m0.5", ""},
        {"epsdrv", "-m3", ""},
        {"epsdrv", "-m-3", ""},
        {"necdrv", "-m1", ""},
        {"necdrv", "-m2", ""},
        {"epsdrv", "-m1100", reset(1100, 1095, 1042, 1095, 1136)},
        {"necdrv", "-m0", reset(0, 167, 167, 183, 201)},
        {"tshdrv", "-m16", reset(16, 167, 167, 183, 201)},
        {"necdrv", "-m7000", reset(7000, 6450, 5375, 5888, 6450)},
        {"epsdrv", "-M7000", reset(7000, 6450, 5375, 5888, 6450)},
    };
    std::string dir = tempdir();
    for (const auto& c : cases) {
        runresult r = rundrv(c.prog, {c.word}, dir);
        EXPECT_EQ(r.status, 0) << c.prog << " " << c.word;
        EXPECT_EQ(r.err, c.warnings + banner(c.prog)) << c.prog << " " << c.word;
        // Quiet mode drops the banner but must keep the warnings.
        runresult q = rundrv(c.prog, {"-q", c.word}, dir);
        EXPECT_EQ(q.err, c.warnings) << c.prog << " " << c.word;
    }
}

// One refused switch; msg is what stands between "FATAL--" and the page counters, compared to the
// letter.
struct badcase {
    std::vector<const char*> progs;   // the programs that refuse it
    const char* word;
    std::string msg;
};

// The quoted part differs by kind of switch. An unknown -e name is quoted up to the last equals
// sign, so -eTEXFONTS=a=b is refused for the name TEXFONTS=a, while a bad DVIJOBS value is quoted
// whole. For -o, only what is left after the numbers is quoted: -o12x gives x and -o5: gives the
// colon, but -o:3, with no leading number, appears in full. The -h row leaves out necdrv, which
// accepts that switch.
std::vector<badcase> badswitches() {
    const std::string envnames =
        "--expected one of: DOTS DVIHELP DVIJOBS DVIOUT FONTLIST GSTIMEOUT MKTEXPK TEXFONTS TEXINPUTS";
    return {
        {{"tshdrv", "epsdrv", "necdrv"}, "-z", "option():  -z is not a legal switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-t", "option():  -t is not a legal switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-k7", "option():  -k7 is not a legal switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-", "option():  - is not a legal switch"},
        {{"tshdrv", "epsdrv"}, "-h", "option():  -h is not a legal switch"},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-eFONTLIST",
         "option():  Bad switch [-eFONTLIST]--expected -eENVNAME=value"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-eFONTS=x", "option():  Bad switch [-eFONTS]" + envnames},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-eTEXFONTS=a=b",
         "option():  Bad switch [-eTEXFONTS=a]" + envnames},
        {{"tshdrv", "epsdrv", "necdrv"}, "-e=x", "option():  Bad switch [-e]" + envnames},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-eDVIJOBS=0",
         "option():  Bad switch [-eDVIJOBS=0]--expected a number of fonts made at once, from 1"},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-eDVIJOBS=4x",
         "option():  Bad switch [-eDVIJOBS=4x]--expected a number of fonts made at once, from 1"},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-eDVIJOBS=",
         "option():  Bad switch [-eDVIJOBS=]--expected a number of fonts made at once, from 1"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-o", "option():  -o is not a legal page number switch"},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-o:3",
         "option():  -o:3 is not a legal page number switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-ox", "option():  -ox is not a legal page number switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-o12x", "option():  x is not a legal page number switch"},
        {{"tshdrv", "epsdrv", "necdrv"}, "-o5:", "option():  : is not a legal page number switch"},
        {{"tshdrv", "epsdrv", "necdrv"},
         "-o5:x",
         "option():  :x is not a legal page number switch"},
        // Whatever follows the numbers makes the list mean something else.
        {{"tshdrv"}, "-o5-2", "option():  -2 is not a legal page number switch"},
        {{"tshdrv"}, "-o3:7x", "option():  x is not a legal page number switch"},
        {{"epsdrv"}, "-o1:10:3junk", "option():  junk is not a legal page number switch"},
        {{"necdrv"}, "-o1:2:3:4", "option():  :4 is not a legal page number switch"},
    };
}

// All runs share one directory, so the two checks after the loops cover every switch and program
// at once. The usage text comes before the fatal report in the same stream, and the page counters
// are still 0.
TEST(badswitch, UsageThenTheFatalReportNoLog) {
    std::string dir = tempdir();
    for (const auto& c : badswitches())
        for (const char* prog : c.progs) {
            // A DVI file named on the line is never reached.
            runresult r = rundrv(prog, {"paper", c.word}, dir);
            EXPECT_EQ(r.status, 1) << prog << " " << c.word;
            EXPECT_EQ(r.err, usage(prog, prog) + fatal(prog, c.msg)) << prog << " " << c.word;
            EXPECT_EQ(r.out, "");
        }
    EXPECT_FALSE(haslog(dir));
    EXPECT_FALSE(fileexists(dir + "/paper.tos"));
}

// Here progs is the global array of all three names. w + 2 skips the dash and the letter, so the
// message quotes 1.5, "1.5 in" or 2km: a missing unit, a blank before the unit and an unknown unit
// are all refused. The message ends in its own line break and fatal() adds another, which leaves
// an empty line before the counters.
TEST(badswitch, DimensionErrorHasNoUsageText) {
    const char* words[] = {"-x1.5", "-y1.5 in", "-X2km"};
    std::string dir = tempdir();
    for (const char* prog : progs)
        for (const char* w : words) {
            runresult r = rundrv(prog, {w}, dir);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(
                r.err,
                fatal(prog, "inch():  Unrecognized dimension string [" + std::string(w + 2) +
                                "];\r\nexpected one of bp, cc, cm, dd, in, mm, pc, pt or sp\r\n"))
                << prog << " " << w;
        }
}

// 257 ranges are accepted and the next is refused. Equal ranges are not merged, since each
// repeated -o1 uses up a place. The extra range differs from the others so that the message shows
// which word was refused.
TEST(badswitch, TooManyPageRanges) {
    std::vector<std::string> args(257, "-o1");
    std::string dir = tempdir();
    EXPECT_EQ(rundrv("tshdrv", args, dir).status, 0);
    args.push_back("-o9:10");
    runresult r = rundrv("tshdrv", args, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, usage("tshdrv", "tshdrv") +
                         fatal("tshdrv", "option():  Too many page ranges [-o9:10]"));
}

// Switches take effect from left to right, and the first bad one ends the run. DVIHELP set before
// -z therefore shows in the usage text, and set after it is never reached.
TEST(badswitch, HelpSwitchChangesOnlyLaterUsageTexts) {
    std::string dir = tempdir();
    runresult before = rundrv("tshdrv", {"-eDVIHELP=help me", "-z"}, dir);
    EXPECT_EQ(before.err, usage("tshdrv", "tshdrv", "help me") +
                              fatal("tshdrv", "option():  -z is not a legal switch"));
    runresult after = rundrv("tshdrv", {"-z", "-eDVIHELP=help me"}, dir);
    EXPECT_EQ(after.err,
              usage("tshdrv", "tshdrv") + fatal("tshdrv", "option():  -z is not a legal switch"));
}

// With no file named, acceptance shows as status 0 and a banner with nothing before or after it.
// The capital forms must work as well.
TEST(switches, NecdrvAcceptsWholeFileAndHires) {
    std::string dir = tempdir();
    runresult r = rundrv("necdrv", {"-a", "-h", "-H", "-A"}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, banner("necdrv"));
}

}   // namespace
