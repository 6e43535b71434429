// The manual pages: each renders with groff without a warning, and each
// printer program's page describes every switch its --help lists.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/install/installfix.h"

namespace {

std::string manpage(const std::string& prog) { return std::string(DRV_MANDIR) + "/" + prog + ".1"; }

TEST(manpages, EachRendersWithoutAWarning) {
    for (const char* prog : tools) {
        runopts o;
        o.args = {"-man", "-ww", "-z", manpage(prog)};
        runresult r = runprog("/usr/bin/groff", o);
        EXPECT_EQ(r.status, 0) << prog;
        EXPECT_EQ(r.err, "") << prog;
        std::string page = readfile(manpage(prog));
        EXPECT_NE(page.find("\n.SH EXIT STATUS\n"), std::string::npos) << prog;
        EXPECT_NE(page.find("\n.SH EXAMPLES\n"), std::string::npos) << prog;
        EXPECT_NE(page.find("dotdrv " DRV_VERSION), std::string::npos) << prog;
    }
}

// The letters of the switches --help lists ("  -a  ..."), as the page
// writes them, in bold at the start of a line (".B \-a", "\fB\-o").
TEST(manpages, ThePrinterProgramsPagesHaveEverySwitchOfTheirHelp) {
    for (const char* prog : {"tshdrv", "epsdrv", "necdrv"}) {
        runopts o;
        o.args = {"--help"};
        std::istringstream help(runprog(toolpath(prog), o).out);
        std::string page = readfile(manpage(prog)), line;
        std::set<char> letters;
        while (std::getline(help, line))
            if (line.size() > 3 && line.compare(0, 3, "  -") == 0 && line[3] != '-')
                letters.insert(line[3]);
        EXPECT_GE(letters.size(), 13u) << prog;   // -a to -x, and -h of necdrv
        for (char c : letters) {
            std::string sw = std::string("\\-") + c;
            bool there = false;
            for (const char* bold : {"\n.B ", "\n.BI ", "\n\\fB"})
                there = there || page.find(bold + sw) != std::string::npos;
            EXPECT_TRUE(there) << prog << ": -" << c;
        }
        EXPECT_NE(page.find(".SH PRINTERS\n"), std::string::npos) << prog;
    }
}

}   // namespace
