// Names of one DVI file's files, the page origin, and the preamble checks.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/dvi/dviopen.h"
#include "core/fonts/fontentry.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "tests/dvi/dvifix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/faultof.h"
#include "tests/support/runprog.h"

namespace {

// Checks how a DVI argument is split into names, how offsets in inches become pixels, and what
// dviinit sets up or refuses. The first two are tables run through free functions; the dviinit
// tests work in the fixture's own directory, then compare the globals dv, sw, lg, run and ft, or
// the fault that faultof hands back.
struct splitcase {
    const char *arg, *dir, *base, *ext;
};

TEST(splitname, DirectoryBaseAndExtension) {
    // In every row dir, base and ext joined give back arg. A slash outranks a backslash: a/b\c.dvi
    // is cut after a/, and a backslash counts only where there is no slash. The extension starts
    // at the last dot after the directory, so my.dir\paper has none, and a colon splits nothing.
    const splitcase cases[] = {
        {"paper", "", "paper", ""},
        {"paper.xyz", "", "paper", ".xyz"},
        {"c:\\tex\\doc\\paper", "c:\\tex\\doc\\", "paper", ""},
        {"a/b\\c.dvi", "a/", "b\\c", ".dvi"},
        {"my.dir\\paper", "my.dir\\", "paper", ""},
        {"my.dir/paper.v2.dvi", "my.dir/", "paper.v2", ".dvi"},
        {"a:paper", "", "a:paper", ""},
        {"paper.", "", "paper", "."},
        {"/abs/.dvi", "/abs/", "", ".dvi"},
        {"dir/", "dir/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string dir, base, ext;
        splitname(c.arg, dir, base, ext);
        EXPECT_EQ(dir, c.dir) << c.arg;
        EXPECT_EQ(base, c.base) << c.arg;
        EXPECT_EQ(ext, c.ext) << c.arg;
    }
}

struct offcase {
    double inches;
    int dpi;
    int16_t want;
};

TEST(offsetpx, TruncatedTowardZeroIn16Bits) {
    // The product is cut, not rounded: 1.999 * 180 = 359.82 gives 359. 200 * 180 = 36000 does not
    // fit 16 bits and becomes 36000 - 65536 = -29536, while the infinities and 1e300 stop at the
    // 16-bit limits.
    const offcase cases[] = {
        {1.0, 180, 180},
        {1.0, 216, 216},
        {1.0, 360, 360},
        {-0.5, 240, -120},
        {1.999, 180, 359},
        {-1.999, 180, -359},
        {0.0, 240, 0},
        {200.0, 180, (int16_t)-29536},   // 36000 pixels wrap as a 16-bit number
        {HUGE_VAL, 180, 32767},
        {-HUGE_VAL, 180, -32768},
        {1e300, 180, 32767},
        {NAN, 180, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(offsetpx(c.inches, c.dpi), c.want) << c.inches;
}

class dviinit_ : public dvitest {
protected:
    void init(const std::string& bytes, const std::string& arg) {
        writefile(dir + "/" + arg, bytes);
        ::testing::internal::CaptureStderr();
        dviinit((dir + "/" + arg).c_str());
        defaultsub();   // as the run names the substitution file after opening a DVI file
        err = ::testing::internal::GetCapturedStderr();
    }
    // Holds only the latest init's output, since each call overwrites it.
    std::string err;
};

TEST_F(dviinit_, NamesResetsAndOrigin) {
    run.texcount[0] = 5;
    // Planted non-null so that the reset shows; being static, it may only be dropped, never freed.
    static font_entry released;   // a list that dviterm gave back
    ft.fonthead = &released;
    sw.xoffin = 0.5;
    sw.yoffin = -1.0;
    dviwriter d;
    d.post();
    init(d.bytes(), "paper.dvi");
    EXPECT_EQ(dv.dvidir, dir + "/");
    EXPECT_EQ(dv.dvipath, dir + "/paper.dvi");
    EXPECT_EQ(dv.outpath, dir + "/paper.tos");
    EXPECT_EQ(lg.logpath, dir + "/paper.err");
    EXPECT_EQ(sw.subname, dir + "/paper.sub");
    EXPECT_EQ(run.texcount[0], 0);
    EXPECT_EQ(ft.fonthead, nullptr);
    // 0.5 and -1.0 inch at tshdrv's 180 dpi.
    EXPECT_EQ(dv.hhorigin, 90);
    EXPECT_EQ(dv.vvorigin, -180);
    // The output takes its name only when its stream ends.
    EXPECT_FALSE(fileexists(dir + "/paper.tos"));
    EXPECT_EQ(err, "[Input from DVI file " + dir + "/paper.dvi]\r\n[Output on file " + dir +
                       "/paper.tos]\r\n");
    EXPECT_EQ(std::ftell(dv.dvistream), 2);   // just after the identification byte
}

TEST_F(dviinit_, SubstitutionNameComesFromTheFirstFileOnly) {
    dviwriter d;
    d.post();
    sw.quiet = true;
    init(d.bytes(), "one.dvi");
    std::fclose(dv.dvistream);
    dv.dvistream = nullptr;
    init(d.bytes(), "two.xyz");
    EXPECT_EQ(dv.dvipath, dir + "/two.xyz");
    EXPECT_EQ(dv.outpath, dir + "/two.tos");
    // The name set for one.dvi is kept, though the output name follows each new file.
    EXPECT_EQ(sw.subname, dir + "/one.sub");
    EXPECT_EQ(err, "");
}

TEST_F(dviinit_, OutputNameThatIsTheDviFileIsRefused) {
    dviwriter d;
    d.post();
    // The argument already ends in the output extension, so the derived output name equals the
    // input's.
    writefile(dir + "/paper.tos", d.bytes());
    std::string arg = dir + "/paper.tos";
    fault f = faultof([&] { dviinit(arg.c_str()); });
    EXPECT_EQ(f.why(), "dviinit(): tshdrv: output file [" + arg + "] is the DVI file");
    EXPECT_EQ(f.status, 1);
    // The refusal has to leave the input's bytes as they were.
    EXPECT_EQ(readfile(arg), d.bytes());
}

TEST_F(dviinit_, LogNameThatIsTheDviFileIsRefused) {
    dviwriter d;
    d.post();
    writefile(dir + "/paper.err", d.bytes());
    std::string arg = dir + "/paper.err";
    fault f = faultof([&] { dviinit(arg.c_str()); });
    EXPECT_EQ(f.why(), "dviinit(): tshdrv: log file [" + arg + "] is the DVI file");
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(readfile(arg), d.bytes());
}

struct precase {
    std::string bytes;
    const char* message;
};

// gtest finds this by argument type, so it has to share precase's namespace; it prints the size in
// place of raw bytes.
void PrintTo(const precase& c, std::ostream* os) { *os << c.bytes.size() << " bytes"; }

class preamble : public dvitest, public ::testing::WithParamInterface<precase> {};

TEST_P(preamble, RefusedWithItsMessage) {
    writefile(dir + "/bad.dvi", GetParam().bytes);
    std::string arg = dir + "/bad";
    fault f = faultof([&] { dviinit(arg.c_str()); });
    EXPECT_STREQ(f.why(), GetParam().message);
    EXPECT_EQ(f.status, 1);
}

// An empty file fails like a wrong first byte, as a read at end of file never gives 247. The
// format byte is read signed: a missing one shows as -1, and 0x83 as 131 - 256 = -125.
INSTANTIATE_TEST_SUITE_P(
    faults, preamble,
    ::testing::Values(
        precase{"", "dviinit(): PRE doesn't occur first--are you sure this is a DVI file?"},
        precase{"\x02\xf7", "dviinit(): PRE doesn't occur first--are you sure this is a DVI file?"},
        precase{"\xf7", "dviinit(): DVI format = -1, can only process DVI format 2 files."},
        precase{"\xf7\x03", "dviinit(): DVI format = 3, can only process DVI format 2 files."},
        precase{"\xf7\x83", "dviinit(): DVI format = -125, can only process DVI format 2 files."}));

TEST_F(dvitest, MissingDviFileNamesThePathTried) {
    std::string arg = dir + "/none";
    fault f = faultof([&] { dviinit(arg.c_str()); });
    EXPECT_EQ(f.why(), "dviinit(): tshdrv: can't open [" + arg + ".dvi]--" + std::strerror(ENOENT));
    EXPECT_EQ(f.status, 1);
}

}   // namespace
