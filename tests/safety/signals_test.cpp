// Every signal that ends a run from outside (Ctrl-C, Ctrl-\, a hangup, a
// termination, a file grown past its limit) cleans up as the run ends:
// epsdrv's terminal gets line editing and echo back, and the status is 128 +
// the signal. A reader that goes away (SIGPIPE) is
// a failed write, not a silent death. The moment is chosen at random among
// the pages of a long run, a few trials per signal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/epson/epsrun.h"
#include "tests/safety/safefix.h"
#include "tests/support/dviwriter.h"

namespace {

const int endsigs[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// With the page in memory a rule page prints in well under a millisecond:
// the runs are long, so that pages are still to come when the signal lands
// at one of the first pages.
const int runpages = 4000;
const int signalbefore = 200;

std::string sigword(int sig) {
    std::string n = strsignal(sig);
    return n + " (" + std::to_string(sig) + ")";
}

// A page of a long run, at random but the same on every run of the test; in
// its first half, so that the signal always finds the run still going.
std::string somepage(std::mt19937& rng, int pages) {
    return "[" + std::to_string(std::uniform_int_distribution<int>(2, pages / 2)(rng)) + "{";
}

TEST(Signals, EpsdrvOnATerminalCleansUpAtAnyPage) {
    std::mt19937 rng(10);
    for (int sig : endsigs) {
        for (int trial = 0; trial < 3; ++trial) {
            std::string d = tempdir();
            writefile(d + "/doc.dvi", ruledoc(runpages));
            ttyopts o;
            o.args = {d + "/doc.dvi"};
            o.when = somepage(rng, signalbefore);
            o.signal = sig;
            ttyresult r = ttyrun("epsdrv", o);
            std::string label = sigword(sig) + " at " + o.when;
            ASSERT_TRUE(r.triggered) << label << "\n" << r.screen;
            EXPECT_EQ(r.status, 128 + sig) << label << "\n" << r.screen;
            EXPECT_TRUE(r.canon) << label;
            EXPECT_TRUE(r.echo) << label;
        }
    }
}

TEST(Signals, NecdrvCleansUpAtAnyPage) {
    std::mt19937 rng(11);
    for (int sig : endsigs) {
        for (int trial = 0; trial < 3; ++trial) {
            std::string d = tempdir();
            writefile(d + "/doc.dvi", ruledoc(runpages));
            ttyopts o;
            o.args = {"doc"};
            o.cwd = d;
            o.env["NECPRINTER"] = d + "/port.out";
            o.when = somepage(rng, signalbefore);
            o.signal = sig;
            ttyresult r = ttyrun("necdrv", o);
            std::string label = sigword(sig) + " at " + o.when;
            ASSERT_TRUE(r.triggered) << label << "\n" << r.screen;
            EXPECT_EQ(r.status, 128 + sig) << label << "\n" << r.screen;
        }
    }
}

// Ctrl-\ and a file-size signal that the invoker ignores stay ignored: the
// run prints to the end.
TEST(Signals, IgnoredByTheInvokerStayIgnored) {
    for (int sig : {SIGQUIT, SIGXFSZ}) {
        std::string d = tempdir();
        writefile(d + "/doc.dvi", ruledoc(20));
        runopts lone;
        lone.args = {"-q", d + "/doc.dvi"};
        ASSERT_EQ(runprog("epsdrv", lone).status, 0);
        std::string want = readfile(d + "/doc.eps");
        ttyopts o;
        o.args = {d + "/doc.dvi"};
        o.when = "[3{";
        o.signal = sig;
        o.ignored = sig;
        ttyresult r = ttyrun("epsdrv", o);
        ASSERT_TRUE(r.triggered) << sigword(sig);
        EXPECT_EQ(r.status, 0) << sigword(sig) << r.screen;
        EXPECT_TRUE(readfile(d + "/doc.eps") == want) << sigword(sig);
    }
}

// A shell pipeline whose reader is gone before the writing ends, as with
// `epsdrv doc 2>&1 | head`: here a reader that reads nothing at all. The
// program's own status, from bash.
int piped(const std::string& dir, const std::string& cmd) {
    std::string out =
        shellout("cd '" + dir + "' && bash -c '" + cmd + " | true; echo \"${PIPESTATUS[0]}\"'");
    return out.empty() ? -1 : std::stoi(out);
}

TEST(Signals, ReaderGoneIsAFailedWriteNotADeath) {
    std::string d = tempdir(), ref = tempdir();
    writefile(d + "/doc.dvi", ruledoc(60));
    std::string env = "env TEXFONTS=nofonts/ ";
    // The screen's reader goes: the messages are lost, the printing is not.
    EXPECT_EQ(piped(d, env + progpath("epsdrv") + " doc 2>&1"), 0);
    ASSERT_TRUE(fileexists(d + "/doc.eps"));
    std::string eps = readfile(d + "/doc.eps");
    writefile(ref + "/doc.dvi", ruledoc(60));
    runopts lone;
    lone.args = {"-q", ref + "/doc.dvi"};
    ASSERT_EQ(runprog("epsdrv", lone).status, 0);
    EXPECT_TRUE(readfile(ref + "/doc.eps") == eps) << "the stream was cut short";
    // The printer stream's reader goes: a write error, reported, cleaned up.
    EXPECT_EQ(piped(d, "NECPRINTER=- " + env + progpath("necdrv") + " -q doc 2>err.txt"), 1);
    EXPECT_NE(readfile(d + "/err.txt").find("FATAL--prtbmap():  Cannot write to printer port [-]"),
              std::string::npos)
        << readfile(d + "/err.txt");
}

// A run of "doc" in d, with env, that gets sig at one of its early pages.
ttyresult signalled(const char* prog, const std::string& d,
                    const std::map<std::string, std::string>& env, int sig, std::mt19937& rng) {
    ttyopts o;
    o.args = {"doc"};
    o.cwd = d;
    o.env = env;
    o.when = somepage(rng, signalbefore);
    o.signal = sig;
    return ttyrun(prog, o);
}

// An output file that still holds an earlier run's longer stream is
// replaced by this run's: a signal midway leaves just what this run wrote,
// the start of its own whole stream, and nothing of the earlier one. The
// pages go to the file from a second thread, and the signal waits for the
// page in flight: what is left ends where a page ends.
TEST(Signals, AnOutputWrittenOverHoldsOnlyWhatThisRunWrote) {
    struct overcase {
        const char* prog;
        const char* stream;      // in the document's directory
        std::string pagestart;   // the bytes every page of the stream begins with
    };
    const overcase cases[] = {{"tshdrv", "doc.tos", "\033\032I\033G\033L07"},
                              {"epsdrv", "doc.eps", std::string("\0333\0", 3)},
                              {"necdrv", "port.out", "\033@\033x\001"}};
    const off_t earlier = off_t(1) << 30;   // sparse: costs no disk
    std::mt19937 rng(12);
    for (const overcase& c : cases) {
        std::string d = tempdir(), stream = d + "/" + c.stream;
        writefile(d + "/doc.dvi", ruledoc(runpages));
        runopts whole;
        whole.args = {"-q", "doc"};
        whole.cwd = d;
        whole.env = {{"NECPRINTER", stream}};
        ASSERT_EQ(runprog(c.prog, whole).status, 0) << c.prog;
        std::string want = readfile(stream);
        ASSERT_EQ(truncate(stream.c_str(), earlier), 0);
        ttyresult r = signalled(c.prog, d, whole.env, SIGTERM, rng);
        ASSERT_TRUE(r.triggered) << c.prog << "\n" << r.screen;
        EXPECT_EQ(r.status, 128 + SIGTERM) << c.prog << "\n" << r.screen;
        EXPECT_EQ(r.killed, std::string(c.prog) == "tshdrv") << c.prog;
        struct stat st;
        ASSERT_EQ(stat(stream.c_str(), &st), 0);
        ASSERT_LT(st.st_size, (off_t)want.size()) << c.prog << ": not cut";
        std::string got = readfile(stream);
        EXPECT_TRUE(got == want.substr(0, got.size())) << c.prog << ": bytes not of this run";
        EXPECT_EQ(want.compare(got.size(), c.pagestart.size(), c.pagestart), 0)
            << c.prog << ": a page cut short at " << got.size();
    }
}

// Pages black all over (6.5 x 9 inches, inside every program's page): each
// is a long stream and a long turn, so that a signal mostly lands while a
// page is being printed behind the drawing.
std::string blackpages(int pages) {
    const int32_t inch = 4736287;   // scaled points
    dviwriter w;
    for (int p = 1; p <= pages; ++p)
        w.bop({p}).down(9 * inch).putrule(9 * inch, 13 * inch / 2).eop();
    return w.post().bytes();
}

// The signal waits for the page in flight: the stream it leaves is whole
// pages, every one the same as the page printed alone.
TEST(Signals, APagePrintedBehindIsWholeWhenASignalEndsTheRun) {
    struct stream {
        const char* prog;
        const char* file;
    };
    std::mt19937 rng(13);
    for (stream c :
         {stream{"tshdrv", "doc.tos"}, stream{"epsdrv", "doc.eps"}, stream{"necdrv", "port.out"}}) {
        std::string d = tempdir(), out = d + "/" + c.file;
        runopts one;
        one.args = {"-q", "doc"};
        one.cwd = d;
        one.env = {{"NECPRINTER", out}};
        writefile(d + "/doc.dvi", blackpages(1));
        ASSERT_EQ(runprog(c.prog, one).status, 0) << c.prog;
        std::string page = readfile(out);
        writefile(d + "/doc.dvi", blackpages(runpages));
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            std::remove(out.c_str());
            ttyresult r = signalled(c.prog, d, one.env, sig, rng);
            std::string label = std::string(c.prog) + " " + sigword(sig);
            ASSERT_TRUE(r.triggered) << label << "\n" << r.screen;
            EXPECT_EQ(r.status, 128 + sig) << label;
            std::string got = readfile(out);
            size_t n = got.size() / page.size();
            std::string whole;
            for (size_t k = 0; k < n; ++k) whole += page;
            EXPECT_TRUE(got == whole)
                << label << ": " << got.size() << " bytes, pages of " << page.size();
        }
    }
}

}   // namespace
