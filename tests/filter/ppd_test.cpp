// The PPD files as CUPS's own checker reads them, and the MIME type.
#include <gtest/gtest.h>

#include "tests/filter/filterfix.h"

namespace {

TEST(ppdfiles, EachPassesCupstestppdWithoutWarnings) {
    for (const char* p : printers) {
        runopts o;
        o.args = {"-I", "filters", "-W", "all", ppdpath(p)};   // the filter is not installed here
        runresult r = runprog("/usr/bin/cupstestppd", o);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, ppdpath(p) + ": PASS\n") << r.err;
        std::string ppd = readfile(ppdpath(p));
        EXPECT_NE(ppd.find("*cupsFilter2: \"application/x-dvi application/vnd.cups-raw 0 dotfilter\"\n"),
                  std::string::npos);
        EXPECT_NE(ppd.find("*dotmatrixProgram: \"" + progof(p) + "\"\n"), std::string::npos);
        EXPECT_NE(ppd.find("*DefaultPageSize: Letter\n"), std::string::npos);
    }
}

// A DVI file begins with pre (247) and identification 2; the rule names both bytes.
TEST(ppdfiles, TypesFileRecognisesDviByItsFirstTwoBytes) {
    std::string types = readfile(std::string(DRV_FILTERSRC) + "/dotmatrix.types");
    EXPECT_NE(types.find("\napplication/x-dvi dvi string(0,<F702>)\n"), std::string::npos);
}

}  // namespace
