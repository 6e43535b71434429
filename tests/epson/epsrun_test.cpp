// epsdrv as a user runs it: the temporary bitmap file on every way out, the
// operator's key on a terminal, signals, and output that cannot be written.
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

// ls -A also lists names that begin with a dot, so a hidden leftover counts. With `except` given,
// that single name may be present.
bool dirempty(const std::string& dir, const std::string& except = "") {
    std::string out = shellout("ls -A '" + dir + "'");
    return out.empty() || out == except + "\n";
}

// What epsdrv prints for a document with nothing on standard input.
std::string reference(int pages) {
    // Kept by page count for the life of the test process, so each length is printed at most once.
    // The run gets a document and store of its own, and a failure throws instead of leaving an
    // empty stream to compare with.
    static std::map<int, std::string> made;
    if (!made.count(pages)) {
        std::string d = docdir(pages);
        runopts o;
        o.args = {"-q", d + "/doc.dvi"};
        o.env["EPSBMAP"] = d + "/ref.tmp";
        runresult r = runprog("epsdrv", o);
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
    // The right side is page 2 alone, cut out of the first two pages. Pages that differ are what
    // let the later prefix checks notice a repeated or swapped page.
    EXPECT_NE(firstpages(reference(5), 1),
              firstpages(reference(5), 2).substr(firstpages(reference(5), 1).size()));
}

TEST(EpsRunTempFile, EpsbmapNamesExactlyTheFileMadeAndRemoved) {
    std::string longname(140, 'b');
    // The 144-character name shows that a long name is neither cut nor replaced: the same path
    // must appear in the message, and its directory must be empty afterwards.
    for (std::string name : {std::string("store.bin"), longname + ".tmp"}) {
        std::string d = docdir(2), t = tempdir(), cwd = tempdir();
        std::string path = t + "/" + name;
        runopts o;
        o.args = {"-d8", d + "/doc.dvi"};
        o.env["EPSBMAP"] = path;
        // A working directory apart from the store's, so that a store made under the default name
        // would be found there.
        o.cwd = cwd;
        runresult r = runprog("epsdrv", o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("%Open [" + path + "] mode [w+b]--[OK]\r\n"), std::string::npos)
            << r.err;
        EXPECT_TRUE(dirempty(t)) << name;
        EXPECT_TRUE(dirempty(cwd)) << name;
        EXPECT_EQ(readfile(d + "/doc.eps"), reference(2)) << name;
    }
}

TEST(EpsRunTempFile, DefaultIsBmapTmpInTheCurrentDirectory) {
    std::string d = docdir(2), cwd = tempdir();
    runopts o;
    o.args = {"-d8", d + "/doc.dvi"};
    // The variable must be absent, not empty: an empty value is taken as a name and fails to open,
    // as NamesThatCannotHoldTheBitmap shows.
    o.unset = {"EPSBMAP"};
    o.cwd = cwd;
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("%Open [BMAP.TMP] mode [w+b]--[OK]\r\n"), std::string::npos) << r.err;
    EXPECT_TRUE(dirempty(cwd));
    EXPECT_EQ(readfile(d + "/doc.eps"), reference(2));
}

TEST(EpsRunTempFile, GoneAfterAFatalErrorInAPage) {
    // Page 2 of 3 has the pop without a push, so page 1 is complete when the run ends and has to
    // be the whole of the output.
    std::string d = docdir(3, 2), t = tempdir();
    runopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("prtpage():  stack underflow"), std::string::npos) << r.err;
    EXPECT_TRUE(dirempty(t));
    EXPECT_EQ(readfile(d + "/doc.eps"), firstpages(reference(3), 1));
}

TEST(EpsRunTempFile, FatalErrorBeforeTheFirstDocumentTouchesNoFile) {
    struct {
        std::vector<std::string> args;
    } cases[] = {
        {{"-z", "doc.dvi"}},
        {{"nosuch.dvi"}},
    };
    for (auto& c : cases) {
        std::string cwd = tempdir();
        // A file under the default store name, with contents that opening in w+b mode would wipe
        // out. It survives only if the run ends before the store is opened, and if the cleanup on
        // exit leaves alone a file that this run did not make.
        writefile(cwd + "/BMAP.TMP", "keep");
        runopts o;
        o.args = c.args;
        o.unset = {"EPSBMAP"};
        o.cwd = cwd;
        runresult r = runprog("epsdrv", o);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(readfile(cwd + "/BMAP.TMP"), "keep") << c.args[0];
    }
}

TEST(EpsRunTempFile, SecondDocumentReusesTheFile) {
    std::string d1 = docdir(2), d2 = docdir(3), t = tempdir();
    runopts o;
    // The reference runs have no -r, yet both outputs must equal them byte for byte.
    o.args = {"-d8", "-r", d1 + "/doc.dvi", d2 + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string open = "%Open [" + t + "/bmap] mode [w+b]";
    size_t first = r.err.find(open);
    ASSERT_NE(first, std::string::npos) << r.err;
    // The search resumes one character past the first match, so a second opening anywhere later in
    // the log is found.
    EXPECT_EQ(r.err.find(open, first + 1), std::string::npos) << "opened twice:\n" << r.err;
    std::string rle = "[Run-length encoding of output file]\r\n";
    size_t a = r.err.find(rle);
    ASSERT_NE(a, std::string::npos);
    EXPECT_NE(r.err.find(rle, a + 1), std::string::npos) << "one announcement per document";
    EXPECT_EQ(readfile(d1 + "/doc.eps"), reference(2));
    EXPECT_EQ(readfile(d2 + "/doc.eps"), reference(3));
    EXPECT_TRUE(dirempty(t));
}

TEST(EpsRunTempFile, FileThatCannotGrowStopsTheClear) {
    std::string d = docdir(1), t = tempdir();
    runopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    // The limit has to be smaller than the store for this test to work: the failure must come
    // while the file is being cleared, before any page is drawn.
    o.fsizelimit = 100000;
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("FATAL--getbmap():  Cannot clear temporary file\r\n"), std::string::npos)
        << r.err;
    EXPECT_TRUE(dirempty(t));
}

// The first three names fail at the open. The pipe opens, since w+b asks for both reading and
// writing, and fails only at the clear, so its %Open line says OK although the run still ends with
// status 1.
TEST(EpsRunTempFile, NamesThatCannotHoldTheBitmap) {
    std::string t = tempdir();
    std::string fifo = t + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct {
        const char* what;
        std::string name;
        std::string said;
    } cases[] = {
        {"a directory that does not exist", t + "/none/bmap",
         "getbmap():  Cannot allocate temporary file"},
        {"a directory", t, "getbmap():  Cannot allocate temporary file"},
        {"an empty name", "", "getbmap():  Cannot allocate temporary file"},
        // A pipe cannot be written at an offset: the clear fails at once
        // instead of waiting for a reader.
        {"a named pipe", fifo, "getbmap():  Cannot clear temporary file"},
    };
    for (auto& c : cases) {
        std::string d = docdir(1);
        runopts o;
        o.args = {"-d24", d + "/doc.dvi"};
        o.env["EPSBMAP"] = c.name;
        runresult r = runprog("epsdrv", o);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("FATAL--" + c.said + "\r\n"), std::string::npos) << c.what << "\n"
                                                                              << r.err;
        bool opened = c.name == fifo;
        EXPECT_NE(
            r.err.find("%Open [" + c.name + "] mode [w+b]--[" + (opened ? "OK" : "FAILED") + "]"),
            std::string::npos)
            << c.what << "\n"
            << r.err;
        // The error comes before any page is printed, so no output bytes may exist in any of the
        // cases.
        EXPECT_EQ(readfile(d + "/doc.eps"), "") << c.what;
    }
    // The pipe was opened by the run but existed before it, so the cleanup must not take it away.
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0) << "the pipe was removed";
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A store named like a file the run has open would empty that file and then
// remove it: the DVI file would be lost, or the output gone with "[OK]".
TEST(EpsRunTempFile, NameOfAFileTheRunHasOpenIsRefused) {
    std::string d = docdir(2), other = docdir(2);
    // The document's bytes before any run; all the cases share this directory, so damage done by
    // one would also spoil those after it.
    std::string dvi = d + "/doc.dvi", keep = readfile(dvi);
    struct {
        const char* what;
        std::vector<std::string> files;
        std::string name, said;
        // Pages of the other document that must be printed in full before the refusal, or 0 when
        // the clashing document comes first. The check is therefore made for each document as its
        // turn comes, not once at the start.
        int printed;
    } cases[] = {
        {"the DVI file", {dvi}, dvi, "the DVI file", 0},
        {"the output file", {dvi}, d + "/doc.eps", "the output file", 0},
        {"a later document's output file",
         {other + "/doc.dvi", dvi},
         d + "/doc.eps",
         "the output file",
         2},
        // Made only at the first diagnostic, the log would empty the page
        // midway and vanish with the store at the end.
        {"the log file to come", {dvi}, d + "/doc.err", "the log file [" + d + "/doc.err]", 0},
        {"a later document's log file to come",
         {other + "/doc.dvi", dvi},
         d + "/doc.err",
         "the log file [" + d + "/doc.err]",
         2},
    };
    for (auto& c : cases) {
        std::remove(
            (d + "/doc.err").c_str());   // the log an earlier case left is a file of its own
        runopts o;
        o.args = c.files;
        o.env["EPSBMAP"] = c.name;
        runresult r = runprog("epsdrv", o);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(
            r.err.find("FATAL--getbmap():  Temporary file [" + c.name + "] is " + c.said + "\r\n"),
            std::string::npos)
            << c.what << "\n"
            << r.err;
        EXPECT_EQ(readfile(dvi), keep) << c.what;
        // Compares the first 12 characters, the length of "the log file". In these cases the
        // refusal is itself the first diagnostic, so the log is created under the very name the
        // store was refused, and it must still hold the message after cleanup.
        if (c.said.compare(0, 12, "the log file") == 0) {
            EXPECT_NE(readfile(d + "/doc.err").find("Temporary file ["), std::string::npos)
                << "the log was lost";
        }
        if (c.printed) {
            EXPECT_EQ(readfile(other + "/doc.eps"), reference(c.printed)) << c.what;
        }
    }
}

// The page stays in memory, so a device that reads nothing back serves as
// the store (bitmapfile_test shows the narrow window stopping at its first
// read from such a device).
TEST(EpsRunTempFile, DevNullIsUsedButNeverRemoved) {
    std::string d = docdir(1);
    runopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = "/dev/null";
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(readfile(d + "/doc.eps") == reference(1));
    struct stat st;
    // Still a character device: neither removed nor replaced by a plain file of the same name.
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(EpsRunOutput, FullDiskIsReported) {
    std::string d = docdir(2), t = tempdir();
    // Writes to /dev/full fail with ENOSPC. The link stands where the output file belongs, so the
    // program opens the device under its usual output name.
    ASSERT_EQ(symlink("/dev/full", (d + "/doc.eps").c_str()), 0);
    runopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("prtbmap(): Output error -- disk storage probably full"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(dirempty(t));
}

// The key waits in the terminal before the program starts. The mark for page 1 still appears,
// because it is shown before the page is printed, but the abort comes ahead of the first output
// byte.
TEST(EpsRunKey, KeyTypedAheadStopsThePageBeforeAnyByte) {
    std::string d = docdir(3), t = tempdir();
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    o.typeahead = "q";
    ttyresult r = ttyrun("epsdrv", o);
    EXPECT_EQ(r.status, 1) << r.screen;
    EXPECT_NE(r.screen.find("prtbmap(): Operator abort"), std::string::npos) << r.screen;
    EXPECT_EQ(lastmark(r.screen), 1) << r.screen;
    // Zero means that the program read the key itself; a key only noticed would be handed to the
    // shell's next prompt.
    EXPECT_EQ(r.unread, 0) << "the key was left for the shell";
    EXPECT_EQ(readfile(d + "/doc.eps"), "");
    EXPECT_TRUE(dirempty(t));
    // Line editing and echo must both be on again, though the run ended through a fatal error and
    // not by finishing the document.
    EXPECT_TRUE(r.canon);
    EXPECT_TRUE(r.echo);
}

TEST(EpsRunKey, KeyDuringARunStopsAtTheNextPage) {
    // Long enough that the run cannot end before the key is seen.
    std::string d = docdir(1000), t = tempdir();
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    // Typed once page 3 has begun, so at least two pages are finished by then.
    o.when = "[3{";
    o.key = "@";
    ttyresult r = ttyrun("epsdrv", o);
    ASSERT_TRUE(r.triggered) << r.screen;
    EXPECT_EQ(r.status, 1) << r.screen;
    EXPECT_NE(r.screen.find("prtbmap(): Operator abort"), std::string::npos) << r.screen;
    // The key was not echoed: the terminal shows no "@" before the abort.
    EXPECT_EQ(r.screen.substr(0, r.screen.find("prtbmap()")).find('@'), std::string::npos)
        << r.screen;
    // The last mark names the page that was stopped, which sends nothing, so the file holds the
    // pages before it. With a last mark of 5 the output must be exactly the first 4 pages.
    int k = lastmark(r.screen);
    ASSERT_GE(k, 3) << r.screen;
    ASSERT_LT(k, 1000) << r.screen;
    EXPECT_EQ(readfile(d + "/doc.eps"), firstpages(reference(1000), k - 1))
        << "stopped at page " << k;
    EXPECT_TRUE(dirempty(t));
    EXPECT_TRUE(r.canon);
    EXPECT_TRUE(r.echo);
}

// The counterpart of the key tests: polling a terminal where nothing is typed must neither wait
// nor stop the run, and the terminal's modes must be restored after a normal end too.
TEST(EpsRunKey, TerminalWithoutAKeyPrintsEverything) {
    std::string d = docdir(5), t = tempdir();
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    ttyresult r = ttyrun("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(readfile(d + "/doc.eps"), reference(5));
    EXPECT_TRUE(dirempty(t));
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
        std::string t = tempdir();
        runopts o;
        o.input = c.input;
        o.devnull = c.devnull;
        o.env["EPSBMAP"] = t + "/bmap";
        runresult r;
        if (c.fromfile) {
            // The shell takes the word after the script as $0 and the rest as "$@", so it executes
            // epsdrv on the document with standard input redirected from the file named in KEYS.
            // exec puts epsdrv in the shell's place, so the status is its own.
            o.args = {"-c", "exec \"$0\" \"$@\" < \"$KEYS\"", progpath("epsdrv"), d + "/doc.dvi"};
            o.env["KEYS"] = keys;
            r = runprog("/bin/sh", o);
        } else {
            o.args = {d + "/doc.dvi"};
            r = runprog("epsdrv", o);
        }
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(r.err.find("Operator abort"), std::string::npos) << c.what;
        EXPECT_EQ(readfile(d + "/doc.eps"), reference(5)) << c.what;
        EXPECT_TRUE(dirempty(t)) << c.what;
    }
}

TEST(EpsRunSignal, SignalRemovesTheFileAndGivesTheTerminalBack) {
    struct {
        const char* what;
        std::string key;
        // 0 when the signal is to come from the terminal: the typed byte 0x03 is turned into
        // SIGINT by the line discipline, which needs the controlling terminal that ttyrun sets up.
        int sig;
    } cases[] = {
        {"Ctrl-C", "\x03", 0},
        {"SIGTERM", "", SIGTERM},
        {"SIGHUP", "", SIGHUP},
    };
    for (auto& c : cases) {
        // Long enough that the run cannot end before the signal lands.
        std::string d = docdir(4000), t = tempdir();
        ttyopts o;
        o.args = {d + "/doc.dvi"};
        o.env["EPSBMAP"] = t + "/bmap";
        o.when = "[2{";
        o.key = c.key;
        o.signal = c.sig;
        ttyresult r = ttyrun("epsdrv", o);
        ASSERT_TRUE(r.triggered) << c.what << "\n" << r.screen;
        int sig = c.sig ? c.sig : SIGINT;
        // SIGTERM, number 15, gives 143. ttyrun reports death by the signal in this form, and a
        // plain exit with the same number would look alike here.
        EXPECT_EQ(r.status, 128 + sig) << c.what << "\n" << r.screen;
        // A last mark below 4000 shows that the run was cut short and did not reach its last page.
        EXPECT_LT(lastmark(r.screen), 4000) << c.what;
        EXPECT_TRUE(dirempty(t)) << c.what;
        EXPECT_TRUE(r.canon) << c.what;
        EXPECT_TRUE(r.echo) << c.what;
    }
}

TEST(EpsRunSignal, SignalIgnoredByTheInvokerStaysIgnored) {
    std::string d = docdir(40), t = tempdir();
    ttyopts o;
    o.args = {d + "/doc.dvi"};
    o.env["EPSBMAP"] = t + "/bmap";
    o.when = "[2{";
    o.signal = SIGHUP;
    // Applied in the child after the other signals are set back to their defaults, so the program
    // starts with SIGHUP ignored, as under nohup. A program that installed its handler regardless
    // would stop here.
    o.ignored = SIGHUP;
    ttyresult r = ttyrun("epsdrv", o);
    // Without this the test could pass with no signal sent at all. Once it holds, a complete
    // 40-page output shows that the signal was really disregarded.
    ASSERT_TRUE(r.triggered) << r.screen;
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(readfile(d + "/doc.eps"), reference(40));
    EXPECT_TRUE(dirempty(t));
}

}   // namespace
