// dotfilter run alone, as CUPS runs it: the PPD file in the environment, the
// job as a file or on standard input, the stream on standard output.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/filter/filterfix.h"

namespace {

std::string job() { return testdata("docs/filter_job.dvi"); }

// The PAGE: lines expected for these pages in this order: pages {2, 3} with 2 copies give "PAGE: 2
// 2" and "PAGE: 3 2".
std::vector<std::string> pagelines(const std::vector<int>& pages, int copies) {
    std::vector<std::string> v;
    v.reserve(pages.size());
    for (int k : pages) v.push_back("PAGE: " + std::to_string(k) + " " + std::to_string(copies));
    return v;
}

// Runs each test once per printer. Every test gets a TMPDIR of its own for the filter, and files
// that a test makes for itself go into another tempdir(), since anything left in tmp fails
// TearDown.
class filteralone : public ::testing::TestWithParam<const char*> {
protected:
    // Must stay declared before prog, which is initialised from it.
    std::string printer = GetParam();
    std::string prog = progof(printer);
    std::string tmp = tempdir();
    // Runs after failed jobs as well, so the tests of damaged or refused jobs also prove that the
    // filter removed its working files.
    void TearDown() override {
        EXPECT_EQ(listdir(tmp), std::vector<std::string>{}) << "left in TMPDIR";
    }
    // The test document through the filter with these options and copies.
    runresult runjob(const std::string& options, const std::string& copies = "1") {
        filterjob j;
        j.printer = printer;
        j.file = job();
        j.options = options;
        j.copies = copies;
        return runfilter(j, tmp);
    }
};

TEST_P(filteralone, SameStreamAsTheProgramFromFileOrStandardInput) {
    std::string want = direct(prog, {}, job());
    // Guards the comparison below: two empty streams, or two short error texts, would be equal
    // too.
    ASSERT_GT(want.size(), 1000u) << want;
    filterjob j;
    j.printer = printer;
    j.file = job();
    runresult r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
    // streams.
    EXPECT_TRUE(r.out == want) << r.out.size() << " bytes, not " << want.size();
    EXPECT_EQ(lineswith(r.err, "PAGE: "), pagelines({1, 2, 3, 4}, 1));
    EXPECT_EQ(lineswith(r.err, "INFO: ").size(), 4u) << r.err;
    EXPECT_EQ(lineswith(r.err, "WARNING: "), std::vector<std::string>{});

    // The same job once more, now without a file name and with its bytes on standard input.
    j.file = "";
    j.input = readfile(job());
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == want);
}

struct optcase {
    const char* options;
    const char* copies;
    // The streams are joined in this order. An empty inner list is one run without switches, not
    // no run at all.
    std::vector<std::vector<std::string>> runs;   // the direct runs whose streams make the output
    std::vector<int> pages;                       // PAGE lines, each with...
    int pagecopies;                               // ...this many copies
};

TEST_P(filteralone, JobOptionsBecomeTheProgramsSwitches) {
    // Page ranges are put together before they become a switch: 2-3,1 turns into -o1:3, and with
    // reverse order the pages come as 3, 2, 1. Two uncollated copies of 2-3 take four runs, -o2
    // twice and then -o3 twice, but are reported as two PAGE: lines with a count of 2.
    const optcase cases[] = {
        {"page-ranges=2-3", "1", {{"-o2:3"}}, {2, 3}, 1},
        {"outputorder=reverse", "1", {{"-b"}}, {4, 3, 2, 1}, 1},
        {"page-ranges=2-3,1 outputorder=reverse", "1", {{"-o1:3", "-b"}}, {3, 2, 1}, 1},
        {"DotXOffset=0.5in DotYOffset=20mm", "1", {{"-x0.5in", "-y20mm"}}, {1, 2, 3, 4}, 1},
        {"DotXOffset=13.5mm", "1", {{"-x13.5mm"}}, {1, 2, 3, 4}, 1},   // not a choice, but a length
        {"DotDensity=All", "1", {{"-eDOTS=all"}}, {1, 2, 3, 4}, 1},
        {"DotDensity=Printer", "1", {{}}, {1, 2, 3, 4}, 1},
        {"foo=bar nothing-known", "1", {{}}, {1, 2, 3, 4}, 1},
        // Uncollated copies: each page twice before the next.
        {"page-ranges=2-3", "2", {{"-o2"}, {"-o2"}, {"-o3"}, {"-o3"}}, {2, 3}, 2},
        {"page-ranges=4", "3", {{"-o4"}, {"-o4"}, {"-o4"}}, {4}, 3},
    };
    for (const auto& c : cases) {
        std::string want;
        for (const auto& sw : c.runs) want += direct(prog, sw, job());
        runresult r = runjob(c.options, c.copies);
        EXPECT_EQ(r.status, 0) << c.options << r.err;
        EXPECT_TRUE(r.out == want)
            << c.options << ": " << r.out.size() << " bytes, not " << want.size();
        // The lists are compared in order, so reversed jobs must also report their pages reversed.
        EXPECT_EQ(lineswith(r.err, "PAGE: "), pagelines(c.pages, c.pagecopies)) << c.options;
    }
}

// A job whose ranges leave a range with no page fails with the reason,
// rather than completing with nothing printed.
TEST_P(filteralone, RangeThatSelectsNoPageFailsTheJob) {
    // Each pair holds the option and the range that the message must quote. In 1-2,5- the first
    // range is good, yet the job still fails, because 5- starts after the last of the four pages.
    const std::pair<const char*, const char*> cases[] = {
        {"page-ranges=9999", "9999"},
        {"page-ranges=3-1", "3-1"},
        {"page-ranges=0", "0"},
        {"page-ranges=1-2,5-", "5-"},
    };
    for (const auto& c : cases) {
        runresult r = runjob(c.first);
        EXPECT_EQ(r.status, 1) << c.first << r.err;
        // Nothing may reach the printer, not even the pages of a valid range that stands before
        // the bad one.
        EXPECT_EQ(r.out, "") << c.first;
        EXPECT_EQ(lineswith(r.err, "ERROR: "),
                  std::vector<std::string>{std::string("ERROR: page-ranges: ") + c.second +
                                           " selects no page: the document has 4 pages"})
            << c.first;
    }
}

TEST_P(filteralone, CollatedCopiesRepeatTheWholeStream) {
    // The filter's output must be this stream twice over, pages 1, 2, 1, 2. Each pass reports its
    // own pages with a count of 1, unlike uncollated copies, where one line carries the count.
    std::string one = direct(prog, {"-o1:2"}, job());
    runresult r = runjob("page-ranges=1-2 collate", "2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == one + one);
    EXPECT_EQ(lineswith(r.err, "PAGE: "),
              (std::vector<std::string>{"PAGE: 1 1", "PAGE: 2 1", "PAGE: 1 1", "PAGE: 2 1"}));
}

// A PPD file whose printer makes copies itself gets the stream once.
TEST_P(filteralone, CopiesAreTheFiltersOnlyWithManualCopies) {
    std::string ppd = readfile(ppdpath(printer));
    std::string manual = "*cupsManualCopies: True";
    // If the PPD file lacks the line, find returns npos and replace throws, so the test cannot go
    // on with an unchanged file.
    ppd.replace(ppd.find(manual), manual.size(), "*cupsManualCopies: False");
    std::string own = tempdir() + "/own.ppd";
    writefile(own, ppd);
    filterjob j;
    j.printer = printer;
    j.file = job();
    // Three copies are asked for, yet the expected output is a single plain stream, because
    // multiplying it is now the printer's work.
    j.copies = "3";
    j.env["PPD"] = own;
    runresult r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == direct(prog, {}, job()));
}

TEST_P(filteralone, OptionsItCannotUseAreWarnedAboutAndLeftOut) {
    // Each value is close to a valid one: a length in cm where in or mm is taken, a word where
    // numbers belong, and a density that is not a choice. The job still succeeds, with the stream
    // of a run without switches.
    runresult r = runjob("DotXOffset=2cm page-ranges=two DotDensity=half");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == direct(prog, {}, job()));
    // The order is part of the check: page-ranges is reported first although it was given second.
    EXPECT_EQ(lineswith(r.err, "WARNING: "),
              (std::vector<std::string>{
                  "WARNING: page-ranges=two is not a list of page ranges; every page is printed",
                  "WARNING: DotXOffset=2cm is not a length in in or mm; the default 1in is used",
                  "WARNING: DotDensity=half is not Printer or All; the queue's default is used"}));
}

TEST_P(filteralone, DamagedJobPrintsNothingAndSaysWhy) {
    // The program stops on the third page, after two pages were rendered.
    filterjob j;
    j.printer = printer;
    j.input = badlastpage(3);
    runresult r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.size(), 0u);
    std::vector<std::string> errs = lineswith(r.err, "ERROR: ");
    ASSERT_EQ(errs.size(), 1u) << r.err;
    // Two pages had been rendered before the program stopped, but none was printed, so none may be
    // reported for accounting.
    EXPECT_EQ(lineswith(r.err, "PAGE: "), std::vector<std::string>{});
    // The program's own fatal message, as it reported it itself.
    runopts o;
    std::string dir = tempdir();
    writefile(dir + "/bad.dvi", badlastpage(3));
    // The program is run directly on the same damaged document to obtain its own wording. The name
    // is relative, so cwd must be the directory that holds the file.
    o.args = {"-l", "bad.dvi"};
    o.cwd = dir;
    o.argv0 = prog;
    o.env = {{"TEXFONTS", dir + "/"}, {"NECPRINTER", dir + "/out.prn"}};
    runresult d = runprog(prog, o);
    // substr(7) drops "ERROR: ", which has seven characters; what remains must be the program's
    // message up to its line end.
    EXPECT_NE(d.err.find(prog + ": FATAL--" + errs[0].substr(7) + "\r\n"), std::string::npos)
        << errs[0] << d.err;

    // The second kind of damage: the first 300 bytes of a good document, which must fail in the
    // same way, with one message and no output.
    j.input = readfile(job()).substr(0, 300);   // cut short: no postamble
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.size(), 0u);
    EXPECT_EQ(lineswith(r.err, "ERROR: ").size(), 1u) << r.err;
}

TEST_P(filteralone, MissingFontPrintsWithTheWarning) {
    std::string doc = testdata("docs/fonts_missing.dvi");
    filterjob j;
    j.printer = printer;
    j.file = doc;
    runresult r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == direct(prog, {}, doc));
    std::vector<std::string> w = lineswith(r.err, "WARNING: ");
    ASSERT_FALSE(w.empty()) << r.err;
    // Other warnings may come before it; the last one has to name the font that was missing.
    EXPECT_NE(w.back().find("cmss10"), std::string::npos) << w.back();
    EXPECT_EQ(lineswith(r.err, "PAGE: "), pagelines({1}, 1));
}

TEST_P(filteralone, RefusesWhatItCannotPrintWith) {
    filterjob j;
    j.printer = printer;
    j.file = job();
    // The unchanged job must succeed first, so that each refusal below comes from the one thing
    // changed for it.
    runresult r = runfilter(j, tmp);
    ASSERT_EQ(r.status, 0);

    runopts o;
    // The options argument is left out, which makes one argument too few.
    o.args = {"7", "alice", "title", "1"};
    runresult u = runprog(DRV_FILTER, o);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.err, "Usage: dotfilter job user title copies options [file]\n");

    // The empty value must give the same message as a variable that is not set.
    j.env["PPD"] = "";
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: no PPD file: the PPD environment variable is not set\n");

    // A PPD file that names another program: it is not run.
    std::string ppd = readfile(ppdpath(printer));
    std::string name = "*dotmatrixProgram: \"" + prog + "\"";
    // sh is a real program, so the refusal has to come from the name itself and not from a failed
    // start.
    ppd.replace(ppd.find(name), name.size(), "*dotmatrixProgram: \"sh\"");
    std::string other = tempdir() + "/other.ppd";
    writefile(other, ppd);
    j.env["PPD"] = other;
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: the PPD file names sh, which is not tshdrv, epsdrv or necdrv\n");
    EXPECT_EQ(r.out, "");

    // The good PPD file is put back so that the job file is the only thing wrong.
    j.env["PPD"] = ppdpath(printer);
    // A path beside tmp, not inside it, that the test does not create.
    j.file = tmp + "-none.dvi";
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: cannot open the job file " + j.file + ": No such file or directory\n");

    j.file = job();
    j.env["PPD"] = tmp + "-none.ppd";
    r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineswith(r.err, "ERROR: cannot read the PPD file ").size(), 1u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(each, filteralone, ::testing::Values("toshiba", "epson", "nec"));

// A plain TEST without the fixture, so it makes its own directory and has no TearDown check. It
// runs once, as the option is tried on the nec queue alone.
TEST(filteralone, NecDraftIsItsHalfResolution) {
    std::string tmp = tempdir();
    filterjob j;
    j.printer = "nec";
    j.file = job();
    j.options = "Resolution=180x180dpi";
    runresult r = runfilter(j, tmp);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string draft = direct("necdrv", {"-h"}, job());
    EXPECT_TRUE(r.out == draft);
    // Shows that -h really changes the stream; without this the comparison above could pass even
    // if the option were ignored.
    EXPECT_FALSE(draft == direct("necdrv", {}, job()));
}

// The facts pdfinfo states of a PDF file: its page count and page size.
std::string pdffacts(const std::string& pdf) {
    std::string path = tempdir() + "/job.pdf";
    writefile(path, pdf);
    std::string info = shellout("pdfinfo '" + path + "'");
    std::string facts;
    // Pages come before the size whatever order pdfinfo prints them in, so callers can compare one
    // fixed text.
    for (const auto& l : lineswith(info, "Pages:")) facts += l + "\n";
    for (const auto& l : lineswith(info, "Page size:")) facts += l + "\n";
    return facts;
}

// The virtual printer's queue: the job's chosen pages as one PDF file.
TEST_P(filteralone, PdfOutputIsThePreviewOfTheChosenPages) {
    // Two copies are asked for, but the PDF file holds pages 2 to 4 once, so three pages are
    // expected, each reported with a count of 1.
    runresult r = runjob("DotOutput=PDF page-ranges=2-4", "2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 5), "%PDF-");
    EXPECT_EQ(pdffacts(r.out), "Pages:           3\nPage size:       612 x 792 pts (letter)\n");
    EXPECT_EQ(lineswith(r.err, "PAGE: "), pagelines({2, 3, 4}, 1));

    r = runjob("DotOutput=PDF page-ranges=9");   // beyond the last page
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
}

// A filter started with its job on a pipe, its messages read as they come.
struct running {
    // in is the writing end of the job's pipe and err the reading end of the messages; both belong
    // to the test and are closed by stop.
    pid_t pid = -1;
    int in = -1, err = -1;
    std::string said;
    // Makes at most ms / 10 rounds, each waiting up to 10 ms, so 20000 allows 2000 rounds or about
    // 20 s; rounds that find data end sooner. The text is looked for in all that was said so far,
    // so a message split over two reads is still found.
    bool waitfor(const std::string& text, int ms) {
        for (int t = 0; t < ms / 10 && said.find(text) == std::string::npos; ++t) {
            pollfd p = {err, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[4096];
                ssize_t k = read(err, buf, sizeof buf);
                if (k > 0) said.append(buf, (size_t)k);
            }
        }
        return said.find(text) != std::string::npos;
    }
    // Signals before closing the pipes, since closing in first would show the filter the end of
    // its job. Returns 128 plus the signal if that ended the process, 143 for SIGTERM, and
    // otherwise the exit status.
    int stop(int sig) {
        kill(pid, sig);
        int st = 0;
        waitpid(pid, &st, 0);
        close(in);
        close(err);
        return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : WEXITSTATUS(st);
    }
};

running start(const std::string& printer, const std::string& tmp) {
    int pin[2], perr[2];
    if (pipe(pin) != 0 || pipe(perr) != 0) return {};
    running r;
    r.pid = fork();
    if (r.pid == 0) {
        dup2(pin[0], 0);
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(perr[1], 2);
        // Without this the filter would hold a writing end of its own input pipe and would not see
        // the end of the job when the test closes its end.
        close(pin[1]);
        close(perr[0]);
        setenv("PPD", ppdpath(printer).c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("TEXFONTS", (testdata("fonts") + "/").c_str(), 1);
        // The arguments are job, user, title, copies and empty options, with no file, so the job
        // is read from standard input.
        execl(DRV_FILTER, "dotfilter", "7", "alice", "title", "1", "", (char*)nullptr);
        _exit(127);
    }
    close(pin[0]);
    // Once the test has closed its copy, the pipe ends when the filter does.
    close(perr[1]);
    r.in = pin[1];
    r.err = perr[0];
    return r;
}

// CUPS cancels a job with SIGTERM: the filter ends by it, its directory gone,
// also while the program is rendering.
TEST(filteralone, TerminatedWhileReadingOrRenderingLeavesNothing) {
    std::string tmp = tempdir();
    // If the filter ended early, writing the job to its pipe would kill the test program; with the
    // signal ignored, write fails and the check on sent reports it.
    signal(SIGPIPE, SIG_IGN);
    running r = start("epson", tmp);
    // Waits up to 500 times 10 ms for the filter's directory to appear. Nothing has been written
    // to the pipe, so the signal then meets a filter still waiting for its job.
    for (int t = 0; t < 500 && lineswith(shellout("ls -A '" + tmp + "'"), "dotfilter.").empty();
         ++t)
        usleep(10000);
    EXPECT_EQ(lineswith(shellout("ls -A '" + tmp + "'"), "dotfilter.").size(), 1u);
    EXPECT_EQ(r.stop(SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(shellout("ls -A '" + tmp + "'"), "");

    // A long job (seconds even for the fastest program), so that rendering
    // is still going when the signal comes.
    r = start("epson", tmp);
    std::string big = manypages(5000);
    // The job is larger than a pipe holds, so this call blocks until the filter has read nearly
    // all of it.
    ssize_t sent = write(r.in, big.data(), big.size());
    EXPECT_EQ(sent, (ssize_t)big.size());
    // Closing tells the filter that the job is complete, and it can start rendering. The -1 keeps
    // stop from closing the same number again after it may have been reused.
    close(r.in);
    r.in = -1;
    // Page 3 of 5000 shows that rendering has begun and is far from done when the signal is sent.
    EXPECT_TRUE(r.waitfor("INFO: Rendering page 3\n", 20000)) << r.said;
    EXPECT_EQ(r.stop(SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(shellout("ls -A '" + tmp + "'"), "");
    // Messages about rendering were sent, but a job ended here has printed nothing, so no page may
    // be counted.
    EXPECT_EQ(lineswith(r.said, "PAGE: "), std::vector<std::string>{});
}

}   // namespace
