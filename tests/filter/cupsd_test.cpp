// DVI jobs printed with lp through a real cupsd of the test's own, on one
// queue per printer set up with our PPD files: what reaches each queue's
// device file is the stream the program writes when run directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/filter/cupsdfix.h"
#include "tests/filter/filterfix.h"
#include "tests/support/dviwriter.h"

namespace {

privatecupsd cupsd;

// One scheduler for the whole suite, stopped at the end whatever happened.
class cupsdenv : public ::testing::Environment {
public:
    void SetUp() override { startcupsd(cupsd); }
    void TearDown() override { stopcupsd(cupsd); }
};
::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new cupsdenv);

std::string jobdvi() { return testdata("docs/filter_job.dvi"); }

// The stream the program writes run directly with the fonts its jobs had:
// kpathsea's, from the scheduler's font cache, nothing made any more.
std::string fromcache(const std::string& prog, const std::vector<std::string>& switches,
                      const std::string& dvi) {
    return directwith(prog, switches, dvi,
                      {{"TEXMFVAR", fontcache(cupsd)},
                       {"VARTEXFONTS", fontcache(cupsd) + "/fonts"},
                       {"MKTEXPK", "0"}},
                      {"TEXFONTS", "EPSBMAP", "FONTLIST"});
}

// A page in cmr10 and in a font that no METAFONT source makes.
std::string missingfont() {
    dviwriter d;
    d.deffont({1, 0, 655360, 655360, "", "cmr10"}).deffont({2, 0, 655360, 655360, "", "dotnofont"});
    d.bop({1}).down(3000000).fnt(1).setc('A').setc('B').fnt(2).setc('A').eop().post();
    std::string path = tempdir() + "/missing.dvi";
    writefile(path, d.bytes());
    return path;
}

// The scheduler's page accounting of the job, from the filter's PAGE: lines.
std::string pagecount(int id) {
    std::vector<std::string> l = joblog(cupsd, "page_log", id);
    if (l.size() != 1) return std::to_string(l.size()) + " lines";
    size_t at = l[0].find("] ");
    return at == std::string::npos ? l[0] : l[0].substr(at + 2, l[0].find(" -", at) - at - 2);
}

class cupsqueue : public ::testing::TestWithParam<const char*> {
protected:
    std::string printer = GetParam();
    std::string prog = progof(printer);
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << cupsd.why;
        ASSERT_EQ(cupsd.why, "");
    }
    // Prints the file with lp and returns the job id once the job has ended.
    int print(const std::vector<std::string>& options, const std::string& file,
              const std::string& end = "completed") {
        int id = submit(printer, options, file);
        EXPECT_GT(id, 0);
        EXPECT_EQ(waitjob(printer, id), end) << jobstatus(printer, id);
        return id;
    }
    std::string printed() { return readfile(device(cupsd, printer)); }
};

TEST_P(cupsqueue, PrintsTheProgramsStreamAndCountsItsPages) {
    int id = print({}, jobdvi());
    std::string want = fromcache(prog, {}, jobdvi());
    ASSERT_GT(want.size(), 1000u);
    EXPECT_TRUE(printed() == want) << printed().size() << " bytes, not " << want.size();
    EXPECT_EQ(pagecount(id), "total 4");
}

struct lpcase {
    std::vector<std::string> options;
    std::vector<std::vector<std::string>> runs;   // direct runs whose streams make the device file
    int pages;                                    // sheets the scheduler counts
};

TEST_P(cupsqueue, JobOptionsReachTheProgram) {
    std::vector<lpcase> cases = {
        {{"-o", "page-ranges=2-3"}, {{"-o2:3"}}, 2},
        {{"-o", "outputorder=reverse"}, {{"-b"}}, 4},
        {{"-n", "2"}, {{"-o1"}, {"-o1"}, {"-o2"}, {"-o2"}, {"-o3"}, {"-o3"}, {"-o4"}, {"-o4"}}, 8},
        {{"-n", "2", "-o", "collate=true", "-o", "page-ranges=3-"}, {{"-o3:4"}, {"-o3:4"}}, 4},
        {{"-o", "DotXOffset=0.5in", "-o", "DotYOffset=20mm"}, {{"-x0.5in", "-y20mm"}}, 4},
        {{"-o", "DotDensity=All"}, {{"-eDOTS=all"}}, 4},
    };
    if (printer == "nec") cases.push_back({{"-o", "Resolution=180x180dpi"}, {{"-h"}}, 4});
    for (const auto& c : cases) {
        int id = print(c.options, jobdvi());
        EXPECT_EQ(pagecount(id), "total " + std::to_string(c.pages)) << c.options[1];
        std::string want;
        for (const auto& sw : c.runs) want += fromcache(prog, sw, jobdvi());
        EXPECT_TRUE(printed() == want)
            << c.options[1] << ": " << printed().size() << " bytes, not " << want.size();
    }
}

TEST_P(cupsqueue, DamagedJobStopsWithTheFatalMessageAndTheNextPrints) {
    std::string bad = tempdir() + "/bad.dvi";
    writefile(bad, badlastpage(3));
    int id = print({}, bad, "stopped");
    EXPECT_EQ(printed(), "");
    // The log and the queue's message hold the program's own words.
    std::string fatal;
    for (const auto& l : joblog(cupsd, "error_log", id))
        if (l.compare(0, 2, "E ") == 0 && fatal.empty())
            fatal = l.substr(l.find("] ", l.find("[Job")) + 2);
    EXPECT_NE(fatal.find("():  "), std::string::npos) << fatal;
    EXPECT_NE(client("lpstat", {"-l", "-p", printer}).out.find("\t" + fatal + "\n"),
              std::string::npos)
        << fatal;
    // The job's own message is the same until the scheduler writes the job
    // away, and "Filter failed" after.
    std::string status = jobstatus(printer, id);
    EXPECT_TRUE(status.find("\tStatus: " + fatal + "\n") != std::string::npos ||
                status.find("\tStatus: Filter failed\n") != std::string::npos)
        << status;
    EXPECT_EQ(pagecount(id), "total 0");

    print({}, jobdvi());
    EXPECT_TRUE(printed() == fromcache(prog, {}, jobdvi()));
}

// The lp user's font cache: the first job makes cmr10 in the printer's
// mode, later jobs use it.
TEST_P(cupsqueue, FontsAreMadeOnceIntoTheCacheOfTheJobs) {
    print({}, jobdvi());
    std::string mode = prog == "tshdrv" ? "toshiba" : prog == "epsdrv" ? "epson" : "nechi";
    std::string dpi = prog == "tshdrv" ? "167" : prog == "epsdrv" ? "240" : "360";
    std::string pk = fontcache(cupsd) + "/fonts/pk/" + mode + "/public/cm/cmr10." + dpi + "pk";
    struct stat made;
    ASSERT_EQ(stat(pk.c_str(), &made), 0) << pk;
    EXPECT_EQ(made.st_uid, getpwnam("lp")->pw_uid);
    print({"-o", "page-ranges=2"}, jobdvi());
    struct stat again;
    ASSERT_EQ(stat(pk.c_str(), &again), 0);
    EXPECT_EQ(again.st_mtime, made.st_mtime);
    EXPECT_EQ(again.st_ino, made.st_ino);
}

// A font that cannot be found or made: the job prints, and its last
// message, the job's status, names the font.
TEST_P(cupsqueue, MissingFontPrintsWithTheWarningInTheJobsMessages) {
    std::string doc = missingfont();
    int id = print({}, doc);
    EXPECT_TRUE(printed() == fromcache(prog, {}, doc));
    std::string status = jobstatus(printer, id);
    EXPECT_NE(status.find("\tStatus: 1 font was missing: dotnofont [mag "), std::string::npos)
        << status;
    bool logged = false;
    for (const auto& l : joblog(cupsd, "error_log", id))
        logged = logged || (l.compare(0, 2, "W ") == 0 &&
                            l.find("1 font was missing: dotnofont") != std::string::npos);
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(each, cupsqueue, ::testing::Values("toshiba", "epson", "nec"));

// A virtual printer: a queue of our PPD file whose output is the PDF
// preview, printing to a file that its user may read (made beforehand, as
// the scheduler keeps the mode of a file it finds).
TEST(cupsvirtual, QueueWithPdfOutputWritesThePreviewToItsFile) {
    if (geteuid() != 0) GTEST_SKIP() << cupsd.why;
    ASSERT_EQ(cupsd.why, "");
    std::string file = device(cupsd, "preview");
    writefile(file, "");
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    clientrun r = client("lpadmin", {"-p", "preview", "-E", "-v", "file:" + file, "-P",
                                     ppdpath("epson"), "-o", "DotOutput-default=PDF"});
    ASSERT_EQ(r.status, 0) << r.out;
    int id = submit("preview", {"-o", "page-ranges=1-2"}, jobdvi());
    ASSERT_GT(id, 0);
    EXPECT_EQ(waitjob("preview", id), "completed") << jobstatus("preview", id);
    std::string info = shellout("pdfinfo '" + file + "'");
    EXPECT_EQ(lineswith(info, "Pages:"), std::vector<std::string>{"Pages:           2"}) << info;
    EXPECT_EQ(lineswith(info, "Page size:"),
              std::vector<std::string>{"Page size:       612 x 792 pts (letter)"});
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
}

// cancel ends the filter with SIGTERM while the program renders: the job's
// directory goes with it and nothing reaches the printer.
TEST(cupscancel, CancelledJobLeavesNoDirectoryAndNoOutput) {
    if (geteuid() != 0) GTEST_SKIP() << cupsd.why;
    ASSERT_EQ(cupsd.why, "");
    std::string big = tempdir() + "/big.dvi";
    writefile(big, manypages(20000));
    int id = submit("epson", {}, big);
    ASSERT_GT(id, 0);
    bool rendering = false;
    for (int t = 0; t < 300 && !rendering; ++t) {
        rendering = jobstatus("epson", id).find("Rendering page") != std::string::npos;
        if (!rendering) usleep(100000);
    }
    EXPECT_TRUE(rendering) << jobstatus("epson", id);
    EXPECT_EQ(client("cancel", {"epson-" + std::to_string(id)}).status, 0);
    EXPECT_EQ(waitjob("epson", id), "completed");
    EXPECT_EQ(readfile(device(cupsd, "epson")), "");
    // The scheduler calls the job cancelled as it sends the signal, before
    // the filter has cleaned up and exited: give the filter a moment.
    std::vector<std::string> left;
    for (int t = 0; t < 100; ++t) {
        left.clear();
        for (const auto& e : std::filesystem::directory_iterator(cupsd.base + "/spool/tmp"))
            if (e.path().filename().string().compare(0, 10, "dotfilter.") == 0)
                left.push_back(e.path());
        if (left.empty()) break;
        usleep(100000);
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

}   // namespace
