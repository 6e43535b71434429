// What epsdrv and necdrv start with and which of their switches differ from
// tshdrv's (whose own values defaults_test and switches_test check).
#include <cstring>
#include <string>

#include "core/base/buildconst.h"
#include "core/front/switches.h"
#include "tests/front/frontfix.h"
#include "tests/support/faultof.h"

namespace {

struct builtins {
    const char* kind;
    const char *helpline, *inputdir, *fontdir;
    int32_t usermag;
    bool wholefile;   // what -a leaves
    bool hasres;      // -h is a legal switch
};

const builtins cases[] = {
    {"eps", "man epsdrv", "\\TEX\\INPUTS\\", "\\TEX\\FONTS\\", 1200, true, false},
    {"nec", "man necdrv", "d:\\tex\\inputs\\", "d:\\tex\\fonts\\", 1800, false, true},
};

const builtins& thisprog() {
    for (const auto& c : cases)
        if (std::strcmp(c.kind, bc.progkind) == 0) return c;
    ADD_FAILURE() << "no case for " << bc.progkind;
    return cases[0];
}

// The built-in values in which epsdrv and necdrv differ, each with its record.
class builtins_ : public frontest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string kind() const override { return GetParam(); }
};

TEST_P(builtins_, DefaultsOfThisProgram) {
    const builtins& c = thisprog();
    EXPECT_EQ(sw.helpline, c.helpline);
    EXPECT_EQ(sw.inputdir, c.inputdir);
    EXPECT_EQ(sw.fontdir, c.fontdir);
    EXPECT_EQ(sw.fmtorder, "PK-GF-PXL");
    EXPECT_EQ(sw.usermag, c.usermag);
    EXPECT_TRUE(sw.hires);
}

TEST_P(builtins_, WholeFileSwitchOnlyWhereFontsAreReadWhole) {
    option("-a");
    EXPECT_EQ(sw.wholefile, thisprog().wholefile);
}

TEST_P(builtins_, HiresSwitchOnlyInNecdrv) {
    if (thisprog().hasres) {
        option("-h");
        EXPECT_FALSE(sw.hires);
    } else {
        fault f;
        stderrof([&] { f = faultof([] { option("-h"); }); });
        EXPECT_STREQ(f.why(), "option():  -h is not a legal switch");
        EXPECT_EQ(f.status, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(each, builtins_, ::testing::Values(std::string("eps"), std::string("nec")),
                         recordname);

}   // namespace
