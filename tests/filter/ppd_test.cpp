// The PPD files as CUPS's own checker reads them, the MIME type, and what
// cmake --install puts where.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
        EXPECT_NE(
            ppd.find("*cupsFilter2: \"application/x-dvi application/vnd.cups-raw 0 dotfilter\"\n"),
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

}   // namespace

namespace {

// The font cache an installation under prefix makes and its filter uses.
std::string cachefor(const std::string& prefix) {
    if (*DRV_FONTCACHE) return DRV_FONTCACHE;
    return prefix == "/usr" ? "/var/cache/dotmatrix" : prefix + "/var/cache/dotmatrix";
}

// cmake --install into a staging root (DESTDIR): the filter, the PPD files
// and the types file where CUPS looks with the prefix given, and the font
// cache made and, when installing as root, given to lp.
TEST(install, PutsTheFilterPpdFilesTypesAndFontCacheInPlace) {
    std::string root = tempdir();
    runopts o;
    o.args = {"--install", DRV_BUILDDIR};
    o.env["DESTDIR"] = root;
    runresult r = runprog(DRV_CMAKE, o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string prefix = root + DRV_PREFIX;
    EXPECT_TRUE(fileexists(prefix + "/lib/cups/filter/dotfilter"));
    EXPECT_EQ(access((prefix + "/lib/cups/filter/dotfilter").c_str(), X_OK), 0);
    for (const char* p : printers)
        EXPECT_EQ(readfile(prefix + "/share/ppd/dotmatrix/" + p + ".ppd"), readfile(ppdpath(p)));
    EXPECT_EQ(readfile(prefix + "/share/cups/mime/dotmatrix.types"),
              readfile(std::string(DRV_FILTERSRC) + "/dotmatrix.types"));
    struct stat st;
    ASSERT_EQ(stat((root + cachefor(DRV_PREFIX)).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    if (geteuid() == 0) {
        EXPECT_EQ(st.st_uid, getpwnam("lp")->pw_uid);
    }
}

// cmake --install --prefix of another directory than the build's: the
// filter installed there runs the programs installed beside it, in
// <prefix>/bin, and gives them the font cache of that prefix; the manual
// pages are in <prefix>/share/man/man1.
TEST(install, AFilterUnderASecondPrefixRunsItsOwnProgramsAndCache) {
    std::string prefix = tempdir() + "/opt/dots";
    runopts o;
    o.args = {"--install", DRV_BUILDDIR, "--prefix", prefix};
    runresult r = runprog(DRV_CMAKE, o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* prog : {"tshdrv", "epsdrv", "necdrv", "dotfonts", "dotpreview", "dotfilter"})
        EXPECT_TRUE(fileexists(prefix + "/share/man/man1/" + prog + ".1.gz")) << prog;
    struct stat st;
    ASSERT_EQ(stat((cachefor(prefix)).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    std::string tmp = tempdir();
    runopts f;
    f.args = {"7", "alice", "title", "1", "", testdata("docs/filter_job.dvi")};
    f.argv0 = "dotfilter";
    f.env = {{"PPD", prefix + "/share/ppd/dotmatrix/epson.ppd"},
             {"TMPDIR", tmp},
             {"TEXFONTS", testdata("fonts") + "/"}};
    f.unset = {"TEXMFVAR", "EPSBMAP", "NECPRINTER", "FONTLIST"};
    runresult job = runprog(prefix + "/lib/cups/filter/dotfilter", f);
    ASSERT_EQ(job.status, 0) << job.err;
    EXPECT_EQ(job.out, direct("epsdrv", {"-l"}, testdata("docs/filter_job.dvi")));
    EXPECT_NE(job.err.find(": " + prefix + "/bin/epsdrv -l"), std::string::npos) << job.err;
    EXPECT_NE(job.err.find("DEBUG: font cache (TEXMFVAR): " + cachefor(prefix) + "\n"),
              std::string::npos)
        << job.err;
}

}   // namespace
