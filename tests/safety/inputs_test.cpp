// Inputs that are not what they seem: a DVI file that is a FIFO or a
// device, a printer port that nobody reads, a substitution file that never
// ends, and fewer file handles than the fonts want.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/epson/epsrun.h"
#include "tests/safety/safefix.h"
#include "tests/support/sanitized.h"

namespace {

const char* const allprogs[] = {"tshdrv", "epsdrv", "necdrv"};

runopts plainopts(const std::string& dir) {
    runopts o;
    o.cwd = dir;
    o.unset = {"EPSBMAP", "FONTLIST", "TEXINPUTS", "DVIHELP"};
    o.env["TEXFONTS"] = dir + "/nofonts/";
    o.env["NECPRINTER"] = dir + "/port.out";
    return o;
}

// A run that must end by itself; one that hangs is stopped after 20 s.
runresult bounded(const std::string& prog, const runopts& o) {
    return finishprog(startprog(prog, o, tempdir()), 20);
}

TEST(DviInput, OnlyARegularFileIsRead) {
    for (const char* prog : allprogs) {
        std::string dir = tempdir();
        ASSERT_EQ(mkfifo((dir + "/fifo.dvi").c_str(), 0600), 0);
        ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.dvi").c_str()), 0);
        ASSERT_EQ(mkdir((dir + "/dir.dvi").c_str(), 0700), 0);
        for (const char* name : {"fifo", "zero", "dir"}) {
            runopts o = plainopts(dir);
            o.args = {"-q", name};
            o.argv0 = prog;
            runresult r = bounded(prog, o);
            EXPECT_EQ(r.status, 1) << prog << " " << name << r.err;
            EXPECT_NE(r.err.find(std::string("FATAL--dviinit(): ") + prog + ": can't open [" +
                                 name + ".dvi]--not a regular file\r\n"),
                      std::string::npos)
                << prog << " " << name << r.err;
        }
    }
}

// No reader: the run gives up after FIFOWAIT seconds and cleans up. With a
// reader the stream arrives whole.
TEST(PortFifo, WaitsForAReaderOnlySoLong) {
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", ruledoc(3));
    std::string fifo = dir + "/lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    runopts o = plainopts(dir);
    o.args = {"-q", "doc"};
    runresult lone = runprog("necdrv", o);
    ASSERT_EQ(lone.status, 0) << lone.err;
    std::string want = readfile(dir + "/port.out");

    o.env["NECPRINTER"] = fifo;
    runresult r = bounded("necdrv", o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("FATAL--devsetup():  Cannot open printer port [" + fifo +
                         "]--no reader came in 5 seconds\r\n"),
              std::string::npos)
        << r.err;

    runopts cat;
    cat.args = {fifo};
    started reader = startprog("/bin/cat", cat, tempdir());
    runresult printed = bounded("necdrv", o);
    runresult got = finishprog(reader, 20);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(got.out == want) << got.out.size() << " bytes arrived, " << want.size()
                                 << " printed alone";
}

// With the printer stream on the standard output, the character trace (-d2)
// that belongs there goes to the standard error: the stream is unchanged.
TEST(PortStdout, TracesLeaveTheStreamAlone) {
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", readfile(testdata("docs/fonts_many.dvi")));
    runopts o = plainopts(dir);
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.args = {"-q", "doc"};
    runresult plain = runprog("necdrv", o);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string want = readfile(dir + "/port.out");
    o.env["NECPRINTER"] = "-";
    o.args = {"-q", "-d2", "doc"};
    runresult r = runprog("necdrv", o);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == want) << r.out.size() << " bytes on the standard output, " << want.size()
                               << " printed";
    EXPECT_NE(r.err.find("\r\ndispchar(): (xcp,ycp) = ("), std::string::npos);
    // Without the port there, the trace stays on the standard output.
    o.env["NECPRINTER"] = dir + "/port.out";
    r = runprog("necdrv", o);
    EXPECT_NE(r.out.find("\r\ndispchar(): (xcp,ycp) = ("), std::string::npos);
    EXPECT_TRUE(readfile(dir + "/port.out") == want);
}

// The substitution file beside the DVI file, or named by -f, that is a
// device or a FIFO: not read, the run goes on and ends.
TEST(SubstitutionInput, DevicesAndFifosAreNotRead) {
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", readfile(testdata("docs/fonts_missing.dvi")));
    ASSERT_EQ(mkfifo((dir + "/fifo.sub").c_str(), 0600), 0);
    struct {
        const char* link;
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {"/dev/zero", {"-q", "doc"}, "doc.sub"},
        {nullptr, {"-q", "-f/dev/urandom", "doc"}, "/dev/urandom"},
        {nullptr, {"-q", "-ffifo.sub", "doc"}, "fifo.sub"},
    };
    for (auto& c : cases) {
        unlink((dir + "/doc.sub").c_str());
        if (c.link) {
            ASSERT_EQ(symlink(c.link, (dir + "/doc.sub").c_str()), 0);
        }
        runopts o = plainopts(dir);
        o.env["TEXFONTS"] = testdata("fonts") + "/";
        o.args = c.args;
        runresult r = bounded("tshdrv", o);
        EXPECT_EQ(r.status, 2) << c.shown << r.err;   // printed, with cmss10 missing
        EXPECT_NE(r.err.find(std::string("fontsub():  Substitution file [") + c.shown +
                             "] is not a regular file--not read\r\n"),
                  std::string::npos)
            << c.shown << r.err;
        EXPECT_LT(readfile(dir + "/doc.err").size(), 2000u) << c.shown;
    }
}

// Fewer file handles than the font slots want: font files are closed and
// opened again, and the stream is the one printed with handles to spare;
// with none to spare for any font the run stops, naming the font.
TEST(FontHandles, RunningOutClosesAFontFileAndTriesAgain) {
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", readfile(testdata("docs/fonts_many.dvi")));
    runopts o = plainopts(dir);
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.args = {"-q", "doc"};
    runresult plenty = runprog("necdrv", o);
    ASSERT_EQ(plenty.status, 0) << plenty.err;
    std::string want = readfile(dir + "/port.out");
    for (long n : {7L, 10L, 12L}) {
        o.nofilelimit = n;
        runresult r = runprog("necdrv", o);
        EXPECT_EQ(r.status, 0) << n << " handles" << r.err;
        EXPECT_EQ(r.err, "") << n << " handles";
        EXPECT_TRUE(readfile(dir + "/port.out") == want) << n << " handles: the stream differs";
    }
    o.nofilelimit = 6;
    runresult r = runprog("necdrv", o);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("FATAL--openfont():  Font file of ["), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("]] cannot be opened: Too many open files\r\n"), std::string::npos)
        << r.err;
}

// A font file that is there but cannot be opened (here a link that leads
// to itself) is not a missing font: the reason is given.
TEST(FontHandles, UnreadableFontIsReportedWithTheReason) {
    std::string dir = tempdir();
    std::string fonts = fontcopy();
    writefile(dir + "/doc.dvi", readfile(testdata("docs/fonts_many.dvi")));
    std::string pk = fonts + "/167/cmr10.pk";
    ASSERT_EQ(unlink(pk.c_str()), 0);
    ASSERT_EQ(symlink(pk.c_str(), pk.c_str()), 0);
    runopts o = plainopts(dir);
    o.env["TEXFONTS"] = fonts + "/";
    o.args = {"-q", "doc"};
    runresult r = runprog("tshdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find("openfont():  Font file [" + fonts +
                   "/167\\cmr10.pk] could not be opened: Too many levels of symbolic links\r\n"),
        std::string::npos)
        << r.err;
}

// Memory that runs out at any point of a real document's run ends it as a
// fatal error (status 1, the report), never as an
// abort; a run with enough memory prints what an unlimited one prints.
TEST(MemoryLimit, EveryLimitEndsInAReportOrTheFullStream) {
    if (sanitized)
        GTEST_SKIP() << "the sanitizers' allocator needs more address space than any limit here";
    for (const char* prog : allprogs) {
        std::string dir = tempdir();
        writefile(dir + "/doc.dvi", readfile(testdata("docs/fonts_many.dvi")));
        runopts o = plainopts(dir);
        o.env["TEXFONTS"] = testdata("fonts") + "/";
        o.args = {"-q", "-a", "doc"};
        std::string out = std::string(prog) == "necdrv"
                              ? dir + "/port.out"
                              : dir + "/doc." + (std::string(prog) == "tshdrv" ? "tos" : "eps");
        runresult plenty = runprog(prog, o);
        ASSERT_EQ(plenty.status, 0) << plenty.err;
        std::string want = readfile(out);
        int failed = 0, printed = 0;
        // From too little to start at all to plenty, in steps of 64 KiB.
        for (long kb = 4096; kb <= 10240; kb += 64) {
            o.aslimit = kb << 10;
            runresult r = runprog(prog, o);
            std::string label = std::string(prog) + " in " + std::to_string(kb) + " KiB";
            // 127 is the dynamic loader's own status: too little memory for
            // the program to start at all (the programs never end so).
            if (r.status == 127 && r.err.find(": FATAL--") == std::string::npos) continue;
            ASSERT_TRUE(r.status == 0 || r.status == 1)
                << label << ": status " << r.status << r.err;
            if (r.status == 1) {
                ++failed;
                EXPECT_NE(r.err.find(": FATAL--"), std::string::npos) << label << r.err;
            } else {
                ++printed;
                EXPECT_TRUE(readfile(out) == want) << label << ": the stream differs";
            }
        }
        EXPECT_GT(failed, 0) << prog << ": no limit was tight enough";
        EXPECT_GT(printed, 0) << prog << ": no limit was loose enough";
    }
}

}   // namespace
