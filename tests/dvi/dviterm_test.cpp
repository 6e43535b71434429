// One DVI file's files from dviinit to dviterm, in each program: the page
// origin, the files and fonts given back at the end, and necdrv's output
// file that stays open until the next DVI file opens its own.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/dvi/dviopen.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "tests/dvi/dvifix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace {

struct progcase {
    const char* kind;
    int16_t hhorigin, vvorigin;   // at the default offsets of one inch
    const char* subext;           // of the substitution file named after the DVI file
};

const progcase progcases[] = {
    {"tsh", 180, 180, ".sub"},
    {"eps", 240, 216, ".SUB"},
    {"nec", 360, 180, ".sub"},
};

const progcase& thisprog() {
    for (const auto& c : progcases)
        if (std::strcmp(c.kind, bc.progkind) == 0) return c;
    ADD_FAILURE() << "no case for " << bc.progkind;
    return progcases[0];
}

int openfds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n - 1;   // the directory stream itself
}

class dviterm_ : public dvitest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string kind() const override { return GetParam(); }
    std::string err;
    std::string makedvi(const std::string& base) {
        dviwriter d;
        d.bop().eop().post();
        d.save(dir + "/" + base + ".dvi");
        return dir + "/" + base;
    }
    void init(const std::string& arg) {
        ::testing::internal::CaptureStderr();
        dviinit(arg.c_str());
        defaultsub();   // as the run names the substitution file after opening a DVI file
        err = ::testing::internal::GetCapturedStderr();
    }
    void term() {
        ::testing::internal::CaptureStderr();
        dviterm();
        err = ::testing::internal::GetCapturedStderr();
    }
    // A font with an open file in slot 1 and one character's raster.
    FILE* addfont() {
        FILE* f = std::fopen((dir + "/cmr10.pk").c_str(), "w+");
        sl.fontfiles[1].stream = f;
        sl.nopen = 1;
        font_entry* e = new font_entry();
        e->fontstrm = f;
        e->ch[uint8_t('A')].raster = (uint32_t*)std::calloc(4, sizeof(uint32_t));
        ft.fonthead = e;
        ft.lastfont = e;
        ft.fontfp = f;
        return f;
    }
};

TEST_P(dviterm_, OriginAndSubstitutionNameOfThisProgram) {
    init(makedvi("paper"));
    EXPECT_EQ(dv.hhorigin, thisprog().hhorigin);
    EXPECT_EQ(dv.vvorigin, thisprog().vvorigin);
    EXPECT_EQ(sw.subname, dir + "/paper" + thisprog().subext);
}

TEST_P(dviterm_, FilesClosedFontsGivenBackAndTheLineEnded) {
    int before = openfds();
    init(makedvi("paper"));
    ASSERT_NE(addfont(), nullptr);
    term();
    EXPECT_EQ(err, " [OK]\r\n");
    EXPECT_EQ(dv.dvistream, nullptr);
    EXPECT_EQ(sl.fontfiles[1].stream, nullptr);
    EXPECT_EQ(ft.fonthead, nullptr);
    EXPECT_EQ(ft.fontfp, nullptr);
    // The DVI file, the font file and the output file are closed, and the
    // output has its name (necdrv's made empty).
    EXPECT_EQ(dv.outstream, nullptr);
    EXPECT_EQ(openfds(), before);
    EXPECT_TRUE(fileexists(dir + "/paper." + bc.outext));
}

TEST_P(dviterm_, QuietEndsWithoutTheOkMark) {
    sw.quiet = true;
    init(makedvi("paper"));
    term();
    EXPECT_EQ(err, "");
}

// Whatever a program keeps open at the end of one file, the next DVI file
// does not add to it: a long run of files never runs out of handles.
TEST_P(dviterm_, NextFileLeavesNoHandleBehind) {
    sw.quiet = true;
    init(makedvi("one"));
    term();
    int after = openfds();
    for (const char* base : {"two", "three", "four"}) {
        init(makedvi(base));
        term();
        EXPECT_EQ(openfds(), after) << base;
        EXPECT_TRUE(fileexists(dir + "/" + base + "." + bc.outext)) << base;
    }
}

EACHRECORD(dviterm_);

}   // namespace
