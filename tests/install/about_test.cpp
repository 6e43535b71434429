// --help and --version of the six programs, asked as of any other tool:
// the text on standard output, nothing on the error stream, status 0; a
// text that cannot be written is a failure.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/install/installfix.h"

namespace {

class eachtool : public ::testing::TestWithParam<const char*> {};

TEST_P(eachtool, HelpIsASummaryOnStandardOutput) {
    std::string prog = GetParam();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"-q", "--help", "nosuch.dvi"}}) {
        runopts o;
        o.args = words;
        runresult r = runprog(toolpath(prog), o);
        EXPECT_EQ(r.status, 0) << prog << " " << words[0];
        EXPECT_EQ(r.err, "") << prog;
        EXPECT_EQ(r.out.rfind("Usage: " + prog + " ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("Exit status"), std::string::npos) << prog;
        EXPECT_NE(r.out.find("Example"), std::string::npos) << prog;
        EXPECT_NE(r.out.find("\n  --version "), std::string::npos) << prog;
        EXPECT_EQ(r.out.find('\r'), std::string::npos) << prog;   // a POSIX text, \n alone
        if (prog == "dotfilter") break;   // a second word makes a CUPS call of it
    }
}

TEST_P(eachtool, VersionNamesTheProjectVersionAndTheLibraries) {
    std::string prog = GetParam();
    runopts o;
    o.args = {"--version"};
    runresult r = runprog(toolpath(prog), o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind(prog + " (dotdrv) " DRV_VERSION "\nBuilt with ", 0), 0u) << r.out;
    std::string lib = prog == "dotpreview"  ? "libpng 1."
                      : prog == "dotfilter" ? "libcups 2."
                                            : "kpathsea 6.";
    EXPECT_NE(r.out.find(lib), std::string::npos) << r.out;
    // Each library named with the version it was built with ("zlib 1.2.13").
    size_t from = r.out.find("Built with ") + 11, end = r.out.find(".\n", from);
    ASSERT_NE(end, std::string::npos) << r.out;
    std::regex item("[A-Za-z][A-Za-z0-9]* [0-9][0-9.]*");
    std::string list = r.out.substr(from, end - from);
    for (size_t at = 0, comma; at <= list.size(); at = comma + 2) {
        comma = list.find(", ", at);
        if (comma == std::string::npos) comma = list.size();
        EXPECT_TRUE(std::regex_match(list.substr(at, comma - at), item)) << prog << ": " << list;
    }
}

TEST_P(eachtool, AFullStandardOutputIsAFailure) {
    std::string prog = GetParam();
    runopts o;
    o.args = {"-c", "\"$0\" --help > /dev/full", toolpath(prog)};
    runresult r = runprog("/bin/sh", o);
    EXPECT_EQ(r.status, 1) << prog;
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(tools, eachtool,
                         ::testing::Values("tshdrv", "epsdrv", "necdrv", "dotfonts", "dotpreview",
                                           "dotfilter"));

// The printers' own --version says which printer, in the banner's words.
TEST(version, TheDriversNameTheirPrinterAndTranslatorVersion) {
    const char* const cases[][2] = {
        {"tshdrv", "TeX82 DVI Translator Version 2.10 for the Toshiba P-1351"},
        {"epsdrv", "TeX82 DVI Translator Version 2.11 [test] for the Epson 9-pin family"},
        {"necdrv", "TeX82 DVI Translator Version 2.10 for the NEC P-2200"},
    };
    for (const auto& c : cases) {
        runopts o;
        o.args = {"--version"};
        EXPECT_NE(runprog(toolpath(c[0]), o).out.find(c[1]), std::string::npos) << c[0];
    }
}

}   // namespace
