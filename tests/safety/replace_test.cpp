// The printer stream file of a run is replaced only when the new stream is
// whole, and never when it holds something else: runs that fail, are
// killed, run at once, or fill the disk leave either the earlier file as it
// was or a stream of whole pages, never a mix. necdrv's stream goes to the
// file NECPRINTER names, here its own NAME.nec.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/epson/epsrun.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace {

struct printer {
    const char* prog;
    const char* ext;
    std::string head;   // the bytes every page of the stream begins with
};
const printer printers[] = {{"tshdrv", "tos", "\033\032I\033G\033L07"},
                            {"epsdrv", "eps", std::string("\0333\0", 3)},
                            {"necdrv", "nec", "\033@\033x\001"}};

std::string streamfile(const std::string& dir, const printer& p) { return dir + "/doc." + p.ext; }

runopts docopts(const std::string& dir, const printer& p, std::vector<std::string> args = {}) {
    runopts o;
    o.cwd = dir;
    o.unset = {"EPSBMAP", "FONTLIST", "TEXINPUTS", "DVIHELP", "DVIOUT"};
    o.env["TEXFONTS"] = dir + "/nofonts/";
    o.env["NECPRINTER"] = streamfile(dir, p);
    o.args = {"-q"};
    o.args.insert(o.args.end(), args.begin(), args.end());
    o.args.push_back("doc");
    return o;
}

// The stream of a document printed alone into a fresh directory.
std::string alone(const printer& p, const std::string& dvi,
                  const std::vector<std::string>& args = {}) {
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", dvi);
    runresult r = runprog(p.prog, docopts(dir, p, args));
    EXPECT_EQ(r.status, 0) << p.prog << r.err;
    return readfile(streamfile(dir, p));
}

// got is the stream's first whole pages: it ends where a page of the
// whole stream begins, or where the stream ends.
void expectwholepages(const printer& p, const std::string& got, const std::string& whole) {
    ASSERT_LE(got.size(), whole.size()) << p.prog;
    EXPECT_TRUE(whole.compare(0, got.size(), got) == 0) << p.prog << ": bytes not of this run";
    if (got.size() < whole.size()) {
        EXPECT_EQ(whole.compare(got.size(), p.head.size(), p.head), 0)
            << p.prog << ": a page cut short at " << got.size();
    }
}

// Nothing but the files a test put there and the run's own: no hidden
// file of a stream left behind.
void expectnodebris(const std::string& dir, const printer& p) {
    for (const std::string& e : listdir(dir)) EXPECT_NE(e[0], '.') << p.prog << " left " << e;
}

TEST(Replace, AnEarlierStreamIsReplacedByTheWholeNewOne) {
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(6));
        ASSERT_GT(want.size(), 100u) << p.prog;
        const std::string earlier[] = {want + want, want.substr(0, want.size() / 2), "",
                                       p.head.substr(0, 2)};
        for (const std::string& e : earlier) {
            std::string dir = tempdir(), out = streamfile(dir, p);
            writefile(dir + "/doc.dvi", ruledoc(6));
            writefile(out, e);
            runresult r = runprog(p.prog, docopts(dir, p));
            EXPECT_EQ(r.status, 0) << p.prog << r.err;
            EXPECT_TRUE(readfile(out) == want) << p.prog << " over " << e.size() << " bytes";
            expectnodebris(dir, p);
        }
    }
}

// A fault on page 4: the three pages before it replace the earlier stream.
TEST(Replace, AFaultMidwayLeavesTheWholePagesBeforeIt) {
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(6));
        std::string dir = tempdir(), out = streamfile(dir, p);
        writefile(dir + "/doc.dvi", ruledoc(6, 4));
        writefile(out, want + want);
        runresult r = runprog(p.prog, docopts(dir, p));
        EXPECT_EQ(r.status, 1) << p.prog << r.err;
        std::string got = readfile(out);
        EXPECT_TRUE(got == alone(p, ruledoc(6), {"-o1:3"})) << p.prog << ": " << got.size();
        expectwholepages(p, got, want);
        expectnodebris(dir, p);
    }
}

// A run that ends before its first page leaves the earlier stream as it
// was, and where there was none makes no file.
TEST(Replace, ARunEndingBeforeItsFirstPageLeavesTheEarlierStream) {
    struct failure {
        const char* what;
        std::string dvi;
        std::vector<std::string> args;
    };
    std::string doc = ruledoc(5);
    const failure failures[] = {{"not a DVI file", "This is not a DVI file.\n", {}},
                                {"a DVI file cut short", doc.substr(0, doc.size() / 2), {}},
                                {"-o9 of 5 pages", doc, {"-o9"}},
                                {"-o0", doc, {"-o0"}},
                                {"-o-9", doc, {"-o-9"}}};
    for (const printer& p : printers) {
        std::string want = alone(p, doc);
        for (const failure& f : failures) {
            for (bool before : {true, false}) {
                std::string dir = tempdir(), out = streamfile(dir, p);
                writefile(dir + "/doc.dvi", f.dvi);
                if (before) writefile(out, want);
                runresult r = runprog(p.prog, docopts(dir, p, f.args));
                EXPECT_EQ(r.status, 1) << p.prog << " " << f.what << r.err;
                if (before)
                    EXPECT_TRUE(readfile(out) == want) << p.prog << " " << f.what;
                else
                    EXPECT_FALSE(fileexists(out)) << p.prog << " " << f.what;
                expectnodebris(dir, p);
            }
        }
    }
}

// Pages black all over: long streams, so that a run is still printing
// when it is killed.
std::string blackpages(int pages) {
    const int32_t inch = 4736287;   // scaled points
    dviwriter w;
    for (int p = 1; p <= pages; ++p) w.bop({p}).down(9 * inch).putrule(9 * inch, 7 * inch).eop();
    return w.post().bytes();
}

// SIGKILL at the third page: no handler runs, and the earlier stream is
// there byte for byte, with nothing beside it.
TEST(Replace, ARunKilledOutrightLeavesTheEarlierStreamByteForByte) {
    for (const printer& p : printers) {
        std::string dir = tempdir(), out = streamfile(dir, p);
        writefile(dir + "/doc.dvi", blackpages(400));
        std::string earlier = alone(p, ruledoc(7));
        writefile(out, earlier);
        ttyopts o;
        o.args = {"doc"};
        o.cwd = dir;
        o.env = {{"TEXFONTS", dir + "/nofonts/"}, {"NECPRINTER", out}};
        o.unset = {"DVIOUT"};
        o.when = "[3";
        o.signal = SIGKILL;
        ttyresult r = ttyrun(p.prog, o);
        ASSERT_TRUE(r.triggered) << p.prog << r.screen;
        EXPECT_EQ(r.status, 128 + SIGKILL) << p.prog << r.screen;
        EXPECT_TRUE(readfile(out) == earlier) << p.prog;
        expectnodebris(dir, p);
    }
}

// Eight runs at once into one name, each with switches of its own: the
// name ends up holding one of the eight streams, whole.
TEST(Replace, RunsAtOnceIntoOneNameLeaveOneWholeStream) {
    const std::vector<std::vector<std::string>> switches = {
        {}, {"-o1:3"}, {"-o5"}, {"-b"}, {"-x0.5in"}, {"-y2in"}, {"-o2:9"}, {"-o-2"}};
    for (const printer& p : printers) {
        std::vector<std::string> streams;
        streams.reserve(switches.size());
        for (const auto& s : switches) streams.push_back(alone(p, ruledoc(12), s));
        std::string dir = tempdir(), out = streamfile(dir, p);
        writefile(dir + "/doc.dvi", ruledoc(12));
        for (int round = 0; round < 3; ++round) {
            std::vector<started> runs;
            runs.reserve(switches.size());
            for (const auto& s : switches)
                runs.push_back(startprog(p.prog, docopts(dir, p, s), dir));
            for (const started& s : runs) EXPECT_EQ(finishprog(s, 60).status, 0) << p.prog;
            std::string got = readfile(out);
            bool one = false;
            for (const std::string& s : streams) one = one || got == s;
            EXPECT_TRUE(one) << p.prog << ": " << got.size() << " bytes, none of the eight streams";
        }
    }
}

// A full disk: a small file system of its own, where a long stream cannot
// fit. The stream ends at its last whole page and the run says why.
struct smalldisk {
    std::string dir = tempdir();
    bool mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    int err = errno;
    ~smalldisk() {
        if (mounted) umount(dir.c_str());
    }
};

TEST(Replace, AFullDiskEndsTheStreamAtItsLastWholePage) {
    smalldisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << std::strerror(disk.err);
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(300));
        ASSERT_GT(want.size(), 512u << 10) << p.prog;
        std::string dir = disk.dir + "/" + p.prog;
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        writefile(dir + "/doc.dvi", ruledoc(300));
        runopts o = docopts(dir, p);
        o.args = {"-q", "-l", "doc"};
        runresult r = runprog(p.prog, o);
        EXPECT_EQ(r.status, 1) << p.prog << r.err;
        std::string got = readfile(streamfile(dir, p));
        EXPECT_GT(got.size(), 0u) << p.prog;
        expectwholepages(p, got, want);
        expectnodebris(dir, p);
        shellout("rm -rf '" + dir + "'");
    }
}

TEST(Replace, ASymbolicLinkIsReplacedAndOtherHardLinksKeepTheEarlierStream) {
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(3));
        std::string earlier = alone(p, ruledoc(5));
        std::string dir = tempdir(), out = streamfile(dir, p);
        writefile(dir + "/doc.dvi", ruledoc(3));
        writefile(dir + "/pointed", earlier);
        ASSERT_EQ(symlink("pointed", out.c_str()), 0);
        ASSERT_EQ(link((dir + "/pointed").c_str(), (dir + "/other").c_str()), 0);
        EXPECT_EQ(runprog(p.prog, docopts(dir, p)).status, 0) << p.prog;
        struct stat st;
        ASSERT_EQ(lstat(out.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << p.prog << ": the link was followed";
        EXPECT_TRUE(readfile(out) == want) << p.prog;
        EXPECT_TRUE(readfile(dir + "/pointed") == earlier) << p.prog;
        // A hard link of the name keeps the earlier stream too.
        ASSERT_EQ(link(out.c_str(), (dir + "/kept").c_str()), 0);
        writefile(dir + "/doc.dvi", ruledoc(5));
        EXPECT_EQ(runprog(p.prog, docopts(dir, p)).status, 0) << p.prog;
        EXPECT_TRUE(readfile(out) == earlier) << p.prog;
        EXPECT_TRUE(readfile(dir + "/kept") == want) << p.prog;
    }
}

// A file of the stream's name that is not one of the program's streams
// stops the run before its first page, named with what it seems to be;
// DVIOUT then names another file.
TEST(Replace, AFileOfAnotherKindIsNotWrittenOver) {
    struct foreign {
        std::string bytes;
        const char* kind;
    };
    const foreign files[] = {
        {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n", "an EPS figure"},
        {"%!PS-Adobe-3.0\n%%Pages: 1\n", "a PostScript file"},
        {"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n", "a PDF file"},
        {"\\documentclass{article}\n", "a text file"},
        {std::string("\367\002\001\203\222\300\34;\0", 9), "a DVI file"},
    };
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(2));
        for (const foreign& f : files) {
            std::string dir = tempdir(), out = streamfile(dir, p);
            writefile(dir + "/doc.dvi", ruledoc(2));
            writefile(out, f.bytes);
            runresult r = runprog(p.prog, docopts(dir, p));
            EXPECT_EQ(r.status, 1) << p.prog << r.err;
            std::string said = std::string(" is ") + f.kind + ", not a" +
                               (p.prog[0] == 'e' ? "n " : " ") + p.prog +
                               " printer stream: not written over";
            EXPECT_NE(r.err.find(said), std::string::npos) << p.prog << r.err;
            EXPECT_TRUE(readfile(out) == f.bytes) << p.prog << " " << f.kind;
        }
    }
    // Another program's stream is not this one's.
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", ruledoc(2));
    writefile(dir + "/doc.eps", alone(printers[0], ruledoc(2)));
    runresult r = runprog("epsdrv", docopts(dir, printers[1]));
    EXPECT_NE(r.err.find("doc.eps is a tshdrv printer stream, not an epsdrv printer stream"),
              std::string::npos)
        << r.err;
}

TEST(Replace, DvioutNamesTheStreamFile) {
    for (const printer& p : {printers[0], printers[1]}) {
        std::string want = alone(p, ruledoc(2));
        const std::string figure = "%!PS-Adobe-3.0 EPSF-3.0\n";
        std::string dir = tempdir();
        writefile(dir + "/doc.dvi", ruledoc(2));
        writefile(streamfile(dir, p), figure);
        runopts o = docopts(dir, p, {"-eDVIOUT=print.out"});
        EXPECT_EQ(runprog(p.prog, o).status, 0) << p.prog;
        EXPECT_TRUE(readfile(dir + "/print.out") == want) << p.prog;
        o = docopts(dir, p);
        o.env["DVIOUT"] = dir + "/sub/../env.out";
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
        EXPECT_EQ(runprog(p.prog, o).status, 0) << p.prog;
        EXPECT_TRUE(readfile(dir + "/env.out") == want) << p.prog;
        o = docopts(dir, p, {"-eDVIOUT=-"});
        runresult r = runprog(p.prog, o);
        EXPECT_EQ(r.status, 0) << p.prog << r.err;
        EXPECT_TRUE(r.out == want) << p.prog << ": " << r.out.size() << " bytes on the screen";
        EXPECT_TRUE(readfile(streamfile(dir, p)) == figure) << p.prog;
        // One file for two documents would keep only the second.
        writefile(dir + "/two.dvi", ruledoc(3));
        o = docopts(dir, p, {"-eDVIOUT=both.out", "two"});
        r = runprog(p.prog, o);
        EXPECT_EQ(r.status, 1) << p.prog;
        EXPECT_NE(r.err.find("DVIOUT names the one file [both.out] for 2 DVI files"),
                  std::string::npos)
            << p.prog << r.err;
        EXPECT_FALSE(fileexists(dir + "/both.out")) << p.prog;
    }
}

// An output that is a FIFO is written directly once a reader comes; without
// one the run stops after FIFOWAIT seconds.
TEST(Replace, AFifoOutputIsWaitedForAndWrittenDirectly) {
    for (const printer& p : printers) {
        std::string want = alone(p, ruledoc(3));
        std::string dir = tempdir(), out = streamfile(dir, p);
        writefile(dir + "/doc.dvi", ruledoc(3));
        ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
        runresult r = finishprog(startprog(p.prog, docopts(dir, p), tempdir()), 30);
        EXPECT_EQ(r.status, 1) << p.prog << r.err;
        EXPECT_NE(r.err.find("--no reader came in 5 seconds"), std::string::npos)
            << p.prog << r.err;
        runopts cat;
        cat.args = {out};
        started reader = startprog("/bin/cat", cat, tempdir());
        EXPECT_EQ(finishprog(startprog(p.prog, docopts(dir, p), tempdir()), 30).status, 0)
            << p.prog;
        EXPECT_TRUE(finishprog(reader, 30).out == want) << p.prog;
    }
}

// NECPRINTER naming the run's own NAME.nec: that file is the printer
// stream, run after run.
TEST(Replace, NecprinterNamingTheOutputFileHoldsTheStreamEveryRun) {
    std::string want = alone(printers[2], ruledoc(4));
    std::string dir = tempdir();
    writefile(dir + "/paper.dvi", ruledoc(4));
    runopts o;
    o.cwd = dir;
    o.env = {{"TEXFONTS", dir + "/nofonts/"}, {"NECPRINTER", "paper.nec"}};
    o.unset = {"DVIOUT"};
    o.args = {"-q", "paper"};
    for (int run = 1; run <= 3; ++run) {
        EXPECT_EQ(runprog("necdrv", o).status, 0) << run;
        EXPECT_TRUE(readfile(dir + "/paper.nec") == want) << "run " << run;
    }
}

}   // namespace
