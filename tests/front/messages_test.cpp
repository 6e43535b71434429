// Warnings, fatal reports, the counters text, traced opens and the log file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/base/messages.h"
#include "core/front/drvmain.h"
#include "core/front/switches.h"
#include "tests/front/frontfix.h"
#include "tests/support/faultof.h"
#include "tests/support/runprog.h"

namespace {

// Compares the exact text produced by cntrstr, tracopen, warnmsg and fatalerr. They share
// run.texcount, sw.debug and the log state in lg: once logpath is set and logging is on, the first
// message opens the log and later ones add to it. Fatal errors end the process, so they run in a
// child through EXPECT_EXIT or are caught in this process by faultof.
struct cntrcase {
    std::vector<int32_t> counts;
    const char* want;
};

TEST(cntrstr, TrailingZerosDroppedInnerZerosKept) {
    const cntrcase cases[] = {
        {{5}, "5"},
        {{3, 0, 2}, "3.0.2"},
        {{}, "0"},
        {{7, 0, 0, 1}, "7.0.0.1"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, "0.0.0.0.0.0.0.0.0.4"},
        {{-1, 2}, "-1.2"},
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX,
          INT32_MIN, INT32_MAX},
         "-2147483648.2147483647.-2147483648.2147483647.-2147483648.2147483647.-2147483648."
         "2147483647.-2147483648.2147483647"},
    };
    for (const auto& c : cases) {
        // All ten counters are written for each case, so nothing is left from the one before. With
        // no counts given, one 0 still remains. The longest case is 114 characters: five numbers
        // of 11, five of 10 and nine dots.
        for (int k = 0; k < 10; ++k) run.texcount[k] = k < (int)c.counts.size() ? c.counts[k] : 0;
        EXPECT_STREQ(cntrstr(), c.want);
    }
}

struct tracecase {
    uint16_t debug;
    bool ok;
    const char* want;
};

// Bit 0x08 shows successful opens and 0x10 failed ones, each without the other. 0xE7 is the low
// byte without these two bits and must print nothing.
TEST(tracopen, DebugBitsSelectSuccessAndFailure) {
    const tracecase cases[] = {
        {0, true, ""},
        {0x08, true, "%Open [a\\b.pk] mode [rb]--[OK]\r\n"},
        {0x08, false, ""},
        {0x10, false, "%Open [a\\b.pk] mode [rb]--[FAILED]\r\n"},
        {0x10, true, ""},
        {0x18, false, "%Open [a\\b.pk] mode [rb]--[FAILED]\r\n"},
        {0x18, true, "%Open [a\\b.pk] mode [rb]--[OK]\r\n"},
        {0xE7, true, ""},
    };
    for (const auto& c : cases) {
        sw.debug = c.debug;
        ::testing::internal::CaptureStderr();
        tracopen(c.ok, "a\\b.pk", "rb");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.want) << c.debug << " " << c.ok;
    }
    // This test has no fixture that would restore the debug bits for the next one.
    sw.debug = 0;
}

// A directory of its own: a death test's child runs the exit handlers that
// would remove the shared temporary directories.
static std::string owndir() {
    // mkdtemp writes the final name over the X's, so it needs a writable array; the returned
    // string is a copy.
    char name[] = "/tmp/frontlog.XXXXXX";
    return mkdtemp(name) ? name : "/tmp";
}

class logtest : public frontest {
protected:
    // Members are initialised in the order declared, and path is built from dir, so dir must stay
    // first.
    std::string dir = owndir();
    std::string path = dir + "/paper.err";
    std::string warn(const std::string& msg) {
        ::testing::internal::CaptureStderr();
        warnmsg(msg);
        return ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        if (lg.logstream) std::fclose(lg.logstream);
        // The next test must find no open stream, or its first warning would go to a closed file.
        lg.logstream = nullptr;
        std::remove(path.c_str());
        // rmdir removes empty directories only, so the log file has to go first.
        rmdir(dir.c_str());
    }
};

TEST_F(logtest, BeforeAnyDviFileWarningsGoToTheScreenOnly) {
    // With no log path set there is no log, and the counters line is left out too.
    EXPECT_EQ(warn("w():  one"), "\r\nw():  one\r\n");
    EXPECT_EQ(lg.logstream, nullptr);
}

TEST_F(logtest, FirstWarningCreatesTheLogOnce) {
    lg.logpath = path;
    run.texcount[0] = 3;
    EXPECT_EQ(
        warn("w():  one"),
        "[Log file [" + path + "] created]\r\n\r\nw():  one\r\nCurrent TeX page counters: [3]\r\n");
    // The creation notice appears on the screen once and does not go into the log itself.
    EXPECT_EQ(warn("w():  two"), "\r\nw():  two\r\nCurrent TeX page counters: [3]\r\n");
    // The text may still sit in the stream's buffer, while readfile opens the file by name.
    std::fflush(lg.logstream);
    EXPECT_EQ(readfile(path),
              "\r\nw():  one\r\nCurrent TeX page counters: [3]\r\n"
              "\r\nw():  two\r\nCurrent TeX page counters: [3]\r\n");
}

// The log's own open is traced like every other open, before it is announced.
TEST_F(logtest, LogOpenIsTracedUnderTheDebugBits) {
    lg.logpath = dir + "/missing/paper.err";
    sw.debug = 0x10;
    // The child gets a copy of the state, so the failed open there leaves the parent without a log
    // for the second half.
    EXPECT_EXIT(fatalerr("f():  bad"), ::testing::ExitedWithCode(1),
                "^%Open \\[" + lg.logpath +
                    "\\] mode \\[w\\+\\]--\\[FAILED\\]\r\nCannot open log file \\[" + lg.logpath +
                    "\\]\r\n\r\ntshdrv: FATAL--f\\(\\):  bad\r\n");
    lg.logpath = path;
    sw.debug = 0x08;
    EXPECT_EQ(warn("w():  one"),
              "%Open [" + path + "] mode [w+]--[OK]\r\n[Log file [" + path +
                  "] created]\r\n\r\nw():  one\r\nCurrent TeX page counters: [0]\r\n");
}

TEST_F(logtest, WithoutLoggingNoFileButStillTheCounters) {
    lg.logpath = path;
    sw.logging = false;
    // The counters depend on the log path being known, not on logging being switched on.
    EXPECT_EQ(warn("w():  one"), "\r\nw():  one\r\nCurrent TeX page counters: [0]\r\n");
    EXPECT_FALSE(fileexists(path));
}

TEST_F(logtest, UnopenableLogOnAWarningIsFatal) {
    lg.logpath = dir + "/missing/paper.err";
    fault f;
    // The open fails before the warning is written, so its text does not reach the screen.
    EXPECT_EQ(stderrof([&] { f = faultof([] { warnmsg("w():  lost"); }); }), "");
    EXPECT_EQ(f.why(), "Cannot open log file [" + lg.logpath + "]");
    EXPECT_EQ(f.status, 1);
}

TEST_F(logtest, UnopenableLogOnAFatalErrorStillReports) {
    lg.logpath = dir + "/missing/paper.err";
    // A fatal error reports the failed open and carries on with its own message. The closing $
    // shows that no log is replayed after the empty line.
    EXPECT_EXIT(
        fatalerr("f():  bad"), ::testing::ExitedWithCode(1),
        "^Cannot open log file \\[" + lg.logpath +
            "\\]\r\n\r\ntshdrv: FATAL--f\\(\\):  bad\r\nCurrent TeX page counters: \\[0\\]\r\n\r\n$");
}

TEST_F(logtest, FatalErrorReplaysTheWholeLog) {
    lg.logpath = path;
    run.texcount[0] = 7;
    run.texcount[3] = 1;
    // The log is opened here, before the child starts, so the child writes its report to the same
    // file and the parent can read it afterwards.
    warn("w():  first");
    const std::string report =
        "\r\ntshdrv: FATAL--f\\(\\):  bad\r\nCurrent TeX page counters: \\[7.0.0.1\\]\r\n";
    const std::string warning =
        "\r\nw\\(\\):  first\r\nCurrent TeX page counters: \\[7.0.0.1\\]\r\n";
    // The report on the screen, an empty line, then the log: the warning and the report again.
    EXPECT_EXIT(fatalerr("f():  bad"), ::testing::ExitedWithCode(1),
                "^" + report + "\r\n" + warning + report + "$");
    // Each message stands in the file once: the replay goes to the screen and is not logged again.
    EXPECT_EQ(readfile(path),
              "\r\nw():  first\r\nCurrent TeX page counters: [7.0.0.1]\r\n"
              "\r\ntshdrv: FATAL--f():  bad\r\nCurrent TeX page counters: [7.0.0.1]\r\n");
}

TEST_F(logtest, MessagesAreNeverCut) {
    std::string big(5000, 'x');
    lg.logpath = path;
    std::string err = warn("w():  " + big);
    EXPECT_NE(err.find("w():  " + big + "\r\n"), std::string::npos);
}

}   // namespace
