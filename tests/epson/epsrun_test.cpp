// epsdrv as a user runs it: EPSBMAP ignored, the operator's key on a
// terminal, signals, and output that cannot be written.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/epson/epsrun.h"
#include "tests/support/runprog.h"
#include "tools/decode/epsdecode.h"

namespace {

// A directory holding doc.dvi with `pages` pages of rules.
std::string docdir(int pages, int badpage = 0) {
    std::string d = tempdir();
    writefile(d + "/doc.dvi", ruledoc(pages, badpage));
    return d;
}

bool dirempty(const std::string& dir, const std::string& except = "") {
    // ls -A also lists dot files. One name may remain, and it may equally be absent; any second
    // name makes the output differ.
    std::string out = shellout("ls -A '" + dir + "'");
    return out.empty() || out == except + "\n";
}

// What epsdrv prints for a document with nothing on standard input.
std::string reference(int pages) {
    // Kept per page count, because the long documents are costly to print and several tests
    // compare against the same one.
    static std::map<int, std::string> made;
    if (!made.count(pages)) {
        std::string d = docdir(pages);
        runopts o;
        o.args = {"-q", d + "/doc.dvi"};
        runresult r = runprog("epsdrv", o);
        // Thrown, not expected, as the caller needs a string back; the message carries the
        // program's own error text.
        if (r.status != 0) throw std::runtime_error("reference run failed: " + r.err);
        made[pages] = readfile(d + "/doc.eps");
    }
    return made[pages];
}

TEST(EpsRun, ReferenceStreamHoldsEveryPage) {
    epsdoc doc = epsdecode(reference(5));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 5u);
    for (const auto& pg : doc.pages) EXPECT_FALSE(pg.lines.empty());
    // Page 1 against page 2 alone, which is the two-page prefix with the one-page prefix cut off.
    // If pages looked alike, the prefix comparisons in later tests could not tell which pages were
    // printed.
    EXPECT_NE(firstpages(reference(5), 1),
              firstpages(reference(5), 2).substr(firstpages(reference(5), 1).size()));
}

// The page lies in memory: EPSBMAP is accepted and ignored, and no file is
// made for the page, by the name it gives or by "BMAP.TMP" in the current
// directory, in any way the run ends.
TEST(EpsRunStore, NoFileIsMadeForThePage) {
    std::string t = tempdir();
    std::string keep = t + "/store";
    writefile(keep, std::string(600000, '\0'));   // the size of the page store once kept there
    struct {
        const char* what;
        std::string epsbmap;   // empty: not set
        std::vector<std::string> args;
        int pages, badpage, status;
        int printed;   // pages of the reference the output holds
    } cases[] = {
        {"a plain run", "", {"-d8"}, 2, 0, 0, 2},
        {"EPSBMAP naming a new file", t + "/new", {"-d8"}, 2, 0, 0, 2},
        {"EPSBMAP naming a file that exists", keep, {"-d8"}, 2, 0, 0, 2},
        {"EPSBMAP in no directory", t + "/none/bmap", {}, 1, 0, 0, 1},
        {"a fatal error in a page", "", {}, 3, 2, 1, 1},
        {"a switch that is wrong", "", {"-z"}, 1, 0, 1, -1},
    };
    for (auto& c : cases) {
        std::string d = docdir(c.pages, c.badpage), cwd = tempdir();
        // Given a known content, so that overwriting, truncating or removing the file would each
        // be noticed.
        writefile(cwd + "/BMAP.TMP", "keep");
        runopts o;
        o.args = c.args;
        o.args.push_back(d + "/doc.dvi");
        // Removed explicitly, so a value in the environment of the test runner cannot reach the
        // program.
        if (c.epsbmap.empty())
            o.unset = {"EPSBMAP"};
        else
            o.env["EPSBMAP"] = c.epsbmap;
        o.cwd = cwd;
        runresult r = runprog("epsdrv", o);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err.find("mode [w+b]"), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(readfile(cwd + "/BMAP.TMP"), "keep") << c.what;
        EXPECT_TRUE(dirempty(cwd, "BMAP.TMP")) << c.what;
        // t must still hold the one file made above; with "/new" or "/none" created, the list
        // would be longer.
        EXPECT_EQ(listdir(t), std::vector<std::string>{"store"}) << c.what;
        EXPECT_TRUE(readfile(keep) == std::string(600000, '\0')) << c.what;
        // -1 marks the case with the wrong switch, where no output is compared. In the fatal case
        // page 2 fails, so the output must be page 1 of the three-page reference; the page before
        // the bad one does not depend on badpage.
        if (c.printed >= 0) {
            EXPECT_EQ(readfile(d + "/doc.eps"), firstpages(reference(c.pages), c.printed))
                << c.what;
        }
    }
}

TEST(EpsRunStore, SecondDocumentAnnouncesItsEncoding) {
    std::string d1 = docdir(2), d2 = docdir(3);
    runopts o;
    o.args = {"-r", d1 + "/doc.dvi", d2 + "/doc.dvi"};
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string rle = "[Run-length encoding of output file]\r\n";
    // The second search starts one past the first hit, so it cannot find the same announcement
    // again.
    size_t a = r.err.find(rle);
    ASSERT_NE(a, std::string::npos);
    EXPECT_NE(r.err.find(rle, a + 1), std::string::npos) << "one announcement per document";
    // The reference is printed without -r, so this also holds the bytes to be the same with and
    // without the switch.
    EXPECT_EQ(readfile(d1 + "/doc.eps"), reference(2));
    EXPECT_EQ(readfile(d2 + "/doc.eps"), reference(3));
}

TEST(EpsRunOutput, FullDiskIsReported) {
    std::string d = docdir(2);
    // A device is written directly (a link of the output's name would be replaced).
    runopts o;
    // Writes to /dev/full fail with "no space left", which stands in for a full disk.
    o.args = {"-eDVIOUT=/dev/full", d + "/doc.dvi"};
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("prtbmap(): Output error -- disk storage probably full"),
              std::string::npos)
        << r.err;
}

TEST(EpsRunKey, KeyTypedAheadStopsThePageBeforeAnyByte) {
    std::string d = docdir(3);
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.typeahead = "q";
    ttyresult r = ttyrun("epsdrv", o);
    EXPECT_EQ(r.status, 1) << r.screen;
    EXPECT_NE(r.screen.find("prtbmap(): Operator abort"), std::string::npos) << r.screen;
    // The mark of page 1 is on the screen although nothing of that page is written: the mark comes
    // before the key is looked at.
    EXPECT_EQ(lastmark(r.screen), 1) << r.screen;
    // 0 means the program took the key from the terminal; -1 would mean ttyrun could not count.
    EXPECT_EQ(r.unread, 0) << "the key was left for the shell";
    EXPECT_FALSE(fileexists(d + "/doc.eps")) << "no page was printed, no output made";
    EXPECT_TRUE(r.canon);
    EXPECT_TRUE(r.echo);
}

TEST(EpsRunKey, KeyDuringARunStopsAtTheNextPage) {
    // Long enough that the run cannot end before the key is seen.
    std::string d = docdir(1000);
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    // The mark of page 3, in the form lastmark reads.
    o.when = "[3{";
    o.key = "@";
    ttyresult r = ttyrun("epsdrv", o);
    ASSERT_TRUE(r.triggered) << r.screen;
    EXPECT_EQ(r.status, 1) << r.screen;
    EXPECT_NE(r.screen.find("prtbmap(): Operator abort"), std::string::npos) << r.screen;
    // The key was not echoed: the terminal shows no "@" before the abort.
    EXPECT_EQ(r.screen.substr(0, r.screen.find("prtbmap()")).find('@'), std::string::npos)
        << r.screen;
    // The run goes on while the key travels, so the stop may come some pages after 3 and k is read
    // from the screen.
    int k = lastmark(r.screen);
    ASSERT_GE(k, 3) << r.screen;
    ASSERT_LT(k, 1000) << r.screen;
    // The last mark belongs to the page that was abandoned: with k = 5 the output holds pages 1 to
    // 4, complete and with nothing of page 5.
    EXPECT_EQ(readfile(d + "/doc.eps"), firstpages(reference(1000), k - 1))
        << "stopped at page " << k;
    EXPECT_TRUE(r.canon);
    EXPECT_TRUE(r.echo);
}

// The counterpart of the key tests: a terminal as such must not stop the run, and its settings are
// back afterwards.
TEST(EpsRunKey, TerminalWithoutAKeyPrintsEverything) {
    std::string d = docdir(5);
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    ttyresult r = ttyrun("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(readfile(d + "/doc.eps"), reference(5));
    EXPECT_TRUE(r.canon);
    EXPECT_TRUE(r.echo);
}

TEST(EpsRunKey, InputThatIsNoTerminalNeverStops) {
    std::string d = docdir(5);
    std::string keys = d + "/keys";
    writefile(keys, "qqqq\n");
    struct {
        const char* what;
        std::string input;
        bool devnull;
        bool fromfile;
    } cases[] = {
        {"a pipe with keys", "xyz\n", false, false},
        {"/dev/null", "", true, false},
        {"a file of keys", "", true, true},
    };
    for (auto& c : cases) {
        runopts o;
        o.input = c.input;
        o.devnull = c.devnull;
        runresult r;
        if (c.fromfile) {
            // The shell opens the key file as standard input and then execs, so the status is that
            // of epsdrv itself. $0 is the program and "$@" the document; the file name travels in
            // KEYS and needs no quoting of its own.
            o.args = {"-c", "exec \"$0\" \"$@\" < \"$KEYS\"", progpath("epsdrv"), d + "/doc.dvi"};
            o.env["KEYS"] = keys;
            r = runprog("/bin/sh", o);
        } else {
            o.args = {d + "/doc.dvi"};
            r = runprog("epsdrv", o);
        }
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err.find("Operator abort"), std::string::npos) << c.what;
        // The whole reference is expected: keys in a pipe or file are plain input and cost no
        // page.
        EXPECT_EQ(readfile(d + "/doc.eps"), reference(5)) << c.what;
    }
}

TEST(EpsRunSignal, SignalEndsTheRunAndGivesTheTerminalBack) {
    struct {
        const char* what;
        std::string key;
        int sig;
    } cases[] = {
        {"Ctrl-C", "\x03", 0},
        {"SIGTERM", "", SIGTERM},
        {"SIGHUP", "", SIGHUP},
    };
    for (auto& c : cases) {
        // Long enough that the run cannot end before the signal lands.
        std::string d = docdir(4000);
        ttyopts o;
        o.args = {d + "/doc.dvi"};
        o.when = "[2{";
        o.key = c.key;
        o.signal = c.sig;
        ttyresult r = ttyrun("epsdrv", o);
        ASSERT_TRUE(r.triggered) << c.what << "\n" << r.screen;
        // Ctrl-C is sent as the byte 03, not by kill, and the terminal turns it into SIGINT; sig
        // is therefore 0 in the table and the expected signal is filled in here.
        int sig = c.sig ? c.sig : SIGINT;
        // ttyrun reports a death by signal as 128 + signal, so SIGINT gives 130 and SIGTERM 143.
        // An exit with that same code would read alike here.
        EXPECT_EQ(r.status, 128 + sig) << c.what << "\n" << r.screen;
        // A last mark below 4000 shows that the run was cut short.
        EXPECT_LT(lastmark(r.screen), 4000) << c.what;
        EXPECT_TRUE(r.canon) << c.what;
        EXPECT_TRUE(r.echo) << c.what;
    }
}

TEST(EpsRunSignal, SignalIgnoredByTheInvokerStaysIgnored) {
    std::string d = docdir(40);
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.when = "[2{";
    o.signal = SIGHUP;
    // ttyrun sets this before it executes the program, as nohup does; the program has to leave the
    // signal ignored instead of installing a handler of its own.
    o.ignored = SIGHUP;
    ttyresult r = ttyrun("epsdrv", o);
    // Proves that the text appeared and the signal was sent; without it a complete run would show
    // nothing.
    ASSERT_TRUE(r.triggered) << r.screen;
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(readfile(d + "/doc.eps"), reference(40));
}

}   // namespace
