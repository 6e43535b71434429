// One DVI file after another through the programs: structural faults with
// their log, a fault in the middle of a run, output files that cannot be made
// or cannot grow.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/programs/progfix.h"
#include "tests/support/dviwriter.h"

namespace {

// n empty pages whose counter 0 is 10 times the page number.
dviwriter pages(int n) {
    // The postamble is left to the caller, who adds it with post() and can spoil it there. With n
    // = 0 the loop adds nothing and the document has no pages at all.
    dviwriter d;
    for (int k = 1; k <= n; ++k) d.bop({10 * k}).eop();
    return d;
}

// Lets a case set its postamble options inside one expression. The parameter is a plain function
// pointer, so the lambdas passed in must capture nothing.
dviwriter::postopts opts(void (*set)(dviwriter::postopts&)) {
    dviwriter::postopts o;
    set(o);
    return o;
}

// One damaged DVI file and the report it must give. msg is the text after "FATAL--", without the
// program's name, because the same case is run through each program.
struct faultcase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    const char* msg;
};

std::vector<faultcase> faults() {
    dviwriter broken = pages(3);
    // A bop is one opcode byte and ten four-byte counters, 1 + 40 = 41 bytes, and then the pointer
    // to the page before. Offset 41 in the last bop is therefore that pointer. Byte 3 of the file
    // lies inside the preamble, where no bop can begin.
    broken.patch32(broken.lastbop() + 41, 3);   // the second page's pointer leads into pre
    return {
        {"EmptyFile", "", "dviinit(): PRE doesn't occur first--are you sure this is a DVI file?"},
        {"NoPre", "\x8b" + pages(1).post().bytes().substr(1),
         "dviinit(): PRE doesn't occur first--are you sure this is a DVI file?"},
        {"OnlyPre", "\xf7", "dviinit(): DVI format = -1, can only process DVI format 2 files."},
        {"WrongId",
         dviwriter().nopre().pre(25400000, 473628672, 1000, "", 3).bop().eop().post().bytes(),
         "dviinit(): DVI format = 3, can only process DVI format 2 files."},
        {"BadTrailer", pages(1).post(opts([](auto& o) { o.idbyte = 4; })).bytes(),
         "findpost():  Bad end of DVI file"},
        {"NoPost", pages(1).post(opts([](auto& o) { o.nopost = true; })).bytes(),
         "readpost():  POST missing at head of postamble"},
        {"StackDepth100", pages(1).post(opts([](auto& o) { o.maxstack = 100; })).bytes(),
         "readpost():  Stack size is too small"},
        {"NoPostPost",
         pages(1)
             .post(opts([](auto& o) {
                 // The head of the postamble stays good here, so the fault is met by getfntdf()
                 // and not by readpost(). PageRangesAlwaysReadThePostambleFonts builds its file
                 // with the same two settings.
                 o.nopostpost = true;
                 o.afterdefs = 138;
             }))
             .bytes(),
         "getfntdf():  POST_POST missing after fontdefs"},
        {"BrokenBopChain", broken.post().bytes(),
         "getpgtab():  Invalid BOP (beginning-of-page) back chain"},
    };
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const faultcase& c, std::ostream* os) { *os << c.name; }

// Holds no state: the fault is the parameter, and the programs are looped over inside the test, so
// each case makes its own folders for each program.
class structfault : public ::testing::TestWithParam<faultcase> {};

// The report on the screen, the log beside the DVI file holding it, and the
// log replayed after it.
TEST_P(structfault, ExactMessageLoggedAndReplayed) {
    for (const char* prog : progs) {
        // Two folders, so that a log written to the current directory instead of beside the DVI
        // file would be noticed.
        std::string dir = tempdir(), cwd = tempdir();
        writefile(dir + "/bad.dvi", GetParam().bytes);
        runresult r = rundrv(prog, {"-q", dir + "/bad"}, cwd);
        EXPECT_EQ(r.status, 1) << prog;
        // The counters read [0] in all these cases, since each fault is found before a page is
        // begun.
        std::string log = "\r\n" + std::string(prog) + ": FATAL--" + GetParam().msg +
                          "\r\nCurrent TeX page counters: [0]\r\n";
        // An assertion, not an expectation: with no log the comparisons below mean nothing, and
        // the remaining programs are skipped for this case.
        ASSERT_TRUE(fileexists(dir + "/bad.err")) << prog;
        EXPECT_EQ(readfile(dir + "/bad.err"), log) << prog;
        // The report, then the log replayed.
        std::string screen = "[Log file [" + dir + "/bad.err] created]\r\n";
        screen.append(log).append("\r\n").append(log);
        EXPECT_EQ(r.err, screen) << prog;
        // A failed run must leave its input byte for byte as it was.
        EXPECT_EQ(readfile(dir + "/bad.dvi"), GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(dvi, structfault, ::testing::ValuesIn(faults()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(dvifile, ZeroPagesFinishNormally) {
    for (const char* prog : progs) {
        std::string dir = tempdir();
        pages(0).post().save(dir + "/none.dvi");
        runresult r = rundrv(prog, {"none"}, dir);
        EXPECT_EQ(r.status, 0) << prog;
        // The progress line is empty here, so [OK] follows the magnification line with its one
        // leading blank. After printed pages there are two blanks, because each page's entry ends
        // with its own.
        EXPECT_EQ(r.err, banner(prog) + "[Input from DVI file none.dvi]\r\n[Output on file none." +
                             outext(prog) + "]\r\n[0 pages]\r\n[" + std::to_string(basemag(prog)) +
                             " magnification]\r\n [OK]\r\n")
            << prog;
        EXPECT_TRUE(fileexists(dir + "/none." + outext(prog)));
        EXPECT_FALSE(fileexists(dir + "/none.err"));
    }
}

TEST(dvifile, FaultInTheSecondOfThreeFiles) {
    for (const char* prog : progs) {
        std::string dir = tempdir();
        pages(2).post().save(dir + "/a.dvi");
        writefile(dir + "/b.dvi", "not a DVI file");
        pages(2).post().save(dir + "/c.dvi");
        runresult r = rundrv(prog, {"a", "b.dvi", "c"}, dir);
        EXPECT_EQ(r.status, 1) << prog;
        EXPECT_NE(r.err.find("[Input from DVI file a.dvi]"), std::string::npos) << prog;
        // The first file is finished and reported [OK] before the second is even announced; the
        // fault in b takes nothing away from a.
        EXPECT_NE(r.err.find("]  [OK]\r\n[Input from DVI file b.dvi]"), std::string::npos) << prog;
        // The name must not appear anywhere on the screen: the run ends at b, and c is never
        // reached.
        EXPECT_EQ(r.err.find("c.dvi"), std::string::npos) << prog;
        EXPECT_TRUE(fileexists(dir + "/a." + outext(prog)));
        // b failed before its first page: it has no output file.
        EXPECT_FALSE(fileexists(dir + "/b." + outext(prog))) << prog;
        EXPECT_FALSE(fileexists(dir + "/c." + outext(prog))) << prog;
        EXPECT_TRUE(fileexists(dir + "/b.err"));
        // necdrv is left out because its file of this name is made empty, so a size above zero
        // can't be asked of it.
        if (std::string(prog) == "tshdrv") {
            EXPECT_GT(readfile(dir + "/a.tos").size(), 0u);
        }
    }
}

TEST(dvifile, OutputFallsBackToTheCurrentDirectory) {
    std::string dir = tempdir(), cwd = tempdir();
    dviwriter d;
    d.bop().xxx("hello").eop().post();   // the special's warning creates the log
    d.save(dir + "/paper.dvi");
    // A folder bearing the output's name makes the open beside the DVI file fail, which forces the
    // second try in the current directory.
    mkdir((dir + "/paper.tos").c_str(), 0755);
    runresult r = rundrv("tshdrv", {dir + "/paper"}, cwd);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("[Output on file paper.tos]\r\n"), std::string::npos);
    EXPECT_NE(r.err.find("[Log file [paper.err] created]"), std::string::npos);
    EXPECT_TRUE(fileexists(cwd + "/paper.tos"));
    // The log goes where the output went. In the structfault cases, where no fallback takes place,
    // it stands beside the DVI file instead.
    EXPECT_TRUE(fileexists(cwd + "/paper.err"));
    EXPECT_FALSE(fileexists(dir + "/paper.err"));
}

// necdrv's output file is only made, empty, when the document ends and
// nothing is there: a folder of its name is left alone.
TEST(dvifile, OutputImpossibleToCreate) {
    for (const char* prog : {"tshdrv", "epsdrv"}) {
        std::string dir = tempdir(), cwd = tempdir();
        std::string out = std::string("paper.") + outext(prog);
        pages(1).post().save(dir + "/paper.dvi");
        mkdir((std::filesystem::path(dir) / out).c_str(), 0755);
        // The fallback place is blocked in the same way, so both tries fail. The message expected
        // below names the file without a folder, which is the second try.
        mkdir((std::filesystem::path(cwd) / out).c_str(), 0755);
        runresult r = rundrv(prog, {"-q", dir + "/paper.dvi"}, cwd);
        EXPECT_EQ(r.status, 1);
        // The failure comes before the log is named: the screen only.
        EXPECT_EQ(r.err, fatal(prog, "dviinit(): " + std::string(prog) + ": can't open [" + out +
                                         "]--Is a directory"))
            << prog;
    }
}

// The formats are ranked before the DVI file is opened: nothing is opened,
// created or logged.
TEST(dvifile, FontListWithoutAKnownFormat) {
    // Just one of the two members is set in each case. The label below relies on it: with both
    // null it would add a null pointer to a string.
    struct listcase {
        const char* env;    // FONTLIST in the environment, or null
        const char* word;   // a switch, or null
    };
    const listcase cases[] = {{"", nullptr}, {"TFM-VF", nullptr}, {nullptr, "-eFONTLIST=P-K"}};
    for (const char* prog : progs)
        for (const auto& c : cases) {
            std::string dir = tempdir();
            pages(1).post().save(dir + "/paper.dvi");
            runopts o;
            // The pointer is tested, not the text: null leaves FONTLIST out of the options, and
            // any string, whatever it holds, is passed on.
            if (c.env) o.env["FONTLIST"] = c.env;
            std::vector<std::string> args = {"-q", "paper"};
            if (c.word) args.push_back(c.word);
            runresult r = rundrv(prog, args, dir, o);
            std::string label = std::string(prog) + " " + (c.env ? c.env : c.word);
            EXPECT_EQ(r.status, 1) << label;
            EXPECT_EQ(
                r.err,
                fatal(prog,
                      "dvifile():  FONTLIST does not define at least one of GF, PK, or PXL fonts"))
                << label;
            // The folder must hold the DVI file and nothing else, which shows that neither an
            // output file nor a log was made before the run stopped.
            EXPECT_EQ(listdir(dir), std::vector<std::string>{"paper.dvi"}) << label;
        }
}

TEST(dvifile, MissingDviFile) {
    std::string dir = tempdir();
    runresult r = rundrv("epsdrv", {"-q", "nothere"}, dir);
    EXPECT_EQ(r.status, 1);
    // The word given had no extension; the message shows the name that was really tried, with .dvi
    // added.
    EXPECT_EQ(
        r.err,
        fatal("epsdrv", "dviinit(): epsdrv: can't open [nothere.dvi]--No such file or directory"));
}

// A substitution file the user named is looked for only when a font is
// missing; a name that leads nowhere is said at the start all the same.
TEST(dvifile, SubstitutionFileNamedButNotThereIsWarnedAbout) {
    std::string dir = tempdir();
    // The page sets no characters, so no font can be missing and the substitution file is never
    // needed. The warning must come from the check at the start.
    pages(1).post().save(dir + "/paper.dvi");
    runresult r = rundrv("tshdrv", {"-q", "-fnothere.sub", "paper"}, dir);
    // A warning of this kind leaves the status at 0, and the page is still printed.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said =
        "dviinit():  Substitution file [nothere.sub] given by -f: No such file or directory";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_NE(readfile(dir + "/paper.err").find(said), std::string::npos);
    writefile(dir + "/there.sub", "% nothing to replace\n");
    r = rundrv("tshdrv", {"-q", "-fthere.sub", "paper"}, dir);
    // The same run with the file present says nothing, so the warning above depends on the file's
    // absence and not on the use of -f.
    EXPECT_EQ(r.err, "");
}

TEST(dvifile, OutputOnAFullDisk) {
    for (const char* prog : {"tshdrv", "epsdrv"}) {
        std::string dir = tempdir();
        dviwriter d;
        // The rule is 30000000 / 4736287, about 6.3 inches, each way, so the page has ink to
        // write. On /dev/full each write fails for want of space.
        d.bop().setrule(30000000, 30000000).eop().post();
        d.save(dir + "/paper.dvi");
        // A device is written directly (a link of the output's name would be replaced).
        runresult r = rundrv(prog, {"-q", "-eDVIOUT=/dev/full", "paper"}, dir);
        EXPECT_EQ(r.status, 1) << prog;
        EXPECT_NE(r.err.find(": FATAL--"), std::string::npos) << prog;
        // The text is matched from the parentheses on, so the test holds whichever routine reports
        // the failure.
        EXPECT_NE(r.err.find("(): Output error -- disk storage probably full\r\n"),
                  std::string::npos)
            << prog << r.err;
    }
}

// The limit stops the writes with EFBIG rather than a full disk; the output
// check at the end of the file still refuses to call the run a success.
TEST(dvifile, OutputFileThatCannotGrow) {
    std::string dir = tempdir();
    dviwriter d;
    // Two pages, each with a rule of 50000000 / 4736287, about 10.6 inches, each way, to carry the
    // stream past the size limit set below.
    d.bop().setrule(50000000, 50000000).eop().bop().setrule(50000000, 50000000).eop().post();
    d.save(dir + "/paper.dvi");
    runopts o;
    o.fsizelimit = 50000;
    // With -l no log is made, so the screen has neither the line naming it nor a replay, and the
    // fatal report can be compared whole.
    runresult r = rundrv("tshdrv", {"-q", "-l", "paper"}, dir, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, fatal("tshdrv", "dviterm(): Output error -- disk storage probably full", "2"));
}

TEST(dvifile, LoggingOffKeepsTheCountersOnTheScreen) {
    std::string dir = tempdir();
    dviwriter d;
    // The zero between 4 and 2 must be shown, as [4.0.2], while the seven unused counters after
    // the 2 are left out.
    d.bop({4, 0, 2}).xxx("note").eop().post();
    d.save(dir + "/paper.dvi");
    runresult r = rundrv("tshdrv", {"-q", "-l", "paper"}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("\r\nCurrent TeX page counters: [4.0.2]\r\n"), std::string::npos);
    EXPECT_FALSE(fileexists(dir + "/paper.err"));
}

TEST(dvifile, OpenTracesSelectedByDebugBits) {
    std::string dir = tempdir();
    pages(0).post().save(dir + "/paper.dvi");
    runresult r = rundrv("tshdrv", {"-q", "-d8", "paper"}, dir);
    EXPECT_EQ(r.err, "%Open [paper.dvi] mode [rb]--[OK]\r\n%Open [paper.tos] mode [wb]--[OK]\r\n");
    // Both opens succeed in this run, so bit 16 has nothing to show.
    runresult none = rundrv("tshdrv", {"-q", "-d16", "paper"}, dir);
    EXPECT_EQ(none.err, "");
    // 24 is 8 + 16, both trace bits together, tried on a file that isn't there.
    runresult missing = rundrv("tshdrv", {"-q", "-d24", "gone"}, dir);
    // 39 characters are the 36 of the trace, its line end, and the carriage return that begins the
    // fatal report. The rest of the report is checked elsewhere.
    EXPECT_EQ(missing.err.substr(0, 39), "%Open [gone.dvi] mode [rb]--[FAILED]\r\n\r");
}

TEST(dvifile, PageRangesAlwaysReadThePostambleFonts) {
    std::string dir = tempdir();
    pages(1)
        .post(opts([](auto& o) {
            o.nopostpost = true;
            o.afterdefs = 138;
        }))
        .save(dir + "/p.dvi");
    // With -p and no page range the damaged end of the postamble is never noticed, and the run
    // succeeds.
    EXPECT_EQ(rundrv("tshdrv", {"-q", "-p", "p"}, dir).status, 0);
    // A range needs the page table, so -o1 has the postamble read in spite of -p, and the same
    // file now fails.
    runresult r = rundrv("tshdrv", {"-q", "-p", "-o1", "p"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("FATAL--getfntdf():  POST_POST missing after fontdefs"),
              std::string::npos);
}

TEST(dvifile, DviFileNamedAsItsOwnOutputIsKept) {
    std::string dir = tempdir();
    // The DVI file itself bears tshdrv's output extension, so the name worked out for the output
    // is the input's own.
    pages(1).post().save(dir + "/paper.tos");
    std::string before = readfile(dir + "/paper.tos");
    runresult r = rundrv("tshdrv", {"-q", "paper.tos"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, fatal("tshdrv", "dviinit(): tshdrv: output file [paper.tos] is the DVI file"));
    // Opening the output for writing would empty the file, so the names have to be compared before
    // that open.
    EXPECT_EQ(readfile(dir + "/paper.tos"), before);
}

}   // namespace

namespace {

struct magcase {
    const char* prog;
    const char* word;   // "" for no -m
    int shown;
};

TEST(dvifile, MagnificationShownPerProgram) {
    // A small -m counts steps of 1.2 from the program's own base: tshdrv's is 1000 / 1.2 = 833.3,
    // so -m1 gives 1000 and -m0.5 gives 833.3 times the root of 1.2, 913. Work from the unrounded
    // base: 833 times 1.728 would give 1439, not the 1440 of -m3. A large value such as -m1000 is
    // a magnification itself, but may be moved: epsdrv shows 1095, 1000 times the root of 1.2, for
    // -m1100.
    const magcase cases[] = {
        {"tshdrv", "", 833},        {"tshdrv", "-m1", 1000},    {"tshdrv", "-m2", 1200},
        {"tshdrv", "-m-1", 694},    {"tshdrv", "-m0.5", 913},   {"tshdrv", "-m3", 1440},
        {"epsdrv", "", 1200},       {"epsdrv", "-m1", 1440},    {"epsdrv", "-m-1", 1000},
        {"epsdrv", "-m3", 2074},    {"necdrv", "", 1800},       {"necdrv", "-m1", 2160},
        {"necdrv", "-m-1", 1500},   {"necdrv", "-m1000", 1000}, {"epsdrv", "-m1100", 1095},
        {"tshdrv", "-m7000", 6450},
    };
    // One folder and one document serve all the cases. The document has no pages, so the runs
    // differ in the magnification line without needing fonts.
    std::string dir = tempdir();
    pages(0).post().save(dir + "/none.dvi");
    for (const auto& c : cases) {
        std::vector<std::string> args = {"none"};
        if (*c.word) args.push_back(c.word);
        runresult r = rundrv(c.prog, args, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find("[0 pages]\r\n[" + std::to_string(c.shown) + " magnification]\r\n"),
                  std::string::npos)
            << c.prog << " " << c.word << "\n"
            << r.err;
    }
}

// The log, once made for the first file that needed it, takes every later
// diagnostic of the run, and is the one replayed.
TEST(dvifile, LaterFilesLogIntoTheFirstLog) {
    std::string dir = tempdir();
    dviwriter a;
    a.bop().xxx("first").eop().post();
    a.save(dir + "/a.dvi");
    writefile(dir + "/b.dvi", "");
    runresult r = rundrv("tshdrv", {"-q", "a", "b"}, dir);
    EXPECT_EQ(r.status, 1);
    // The counters tell the two entries apart: the warning comes from inside a's page, [1], and
    // the report from b before it has a page, [0].
    const std::string warning =
        "\r\nspecial():  TeX \\special{first} not implemented in this driver\r\nCurrent TeX page counters: [1]\r\n";
    const std::string report =
        "\r\ntshdrv: FATAL--dviinit(): PRE doesn't occur first--are you sure this is a DVI file?\r\n"
        "Current TeX page counters: [0]\r\n";
    EXPECT_EQ(readfile(dir + "/a.err"), warning + report);
    EXPECT_FALSE(fileexists(dir + "/b.err"));
    // The line naming the log appears once, though two files wrote to it. Both entries are shown
    // as they arise, then a blank line, then the whole log again, a's warning included.
    EXPECT_EQ(r.err,
              "[Log file [a.err] created]\r\n" + warning + report + "\r\n" + warning + report);
}

}   // namespace
