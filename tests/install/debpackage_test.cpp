// The Debian package as cpack makes it from this build, installed with dpkg
// into a scratch root (never the machine's own), used there and removed.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/filter/filterfix.h"

namespace {

runresult run(const std::string& prog, const std::vector<std::string>& args) {
    runopts o;
    o.args = args;
    return runprog(prog, o);
}

std::string field(const std::string& deb, const std::string& name) {
    return run("/usr/bin/dpkg-deb", {"-f", deb, name}).out;
}

// The package names of a Depends field ("a (>= 1), b | c" -> a, b, c).
std::vector<std::string> names(const std::string& depends) {
    std::vector<std::string> found;
    std::string item;
    std::istringstream in(depends);
    while (std::getline(in, item, ',')) {
        std::istringstream alts(item);
        std::string alt;
        while (std::getline(alts, alt, '|')) {
            std::istringstream words(alt);
            std::string name;
            if (words >> name) found.push_back(name);
        }
    }
    return found;
}

// A dpkg database in root that knows, as the machine's database has them,
// only the packages the package depends on, so that dpkg checks its
// Depends against what is really installed here.
void makedpkgroot(const std::string& root, const std::string& depends) {
    std::string admin = root + "/var/lib/dpkg";
    for (const char* d : {"/var", "/var/lib", "/var/lib/dpkg", "/var/lib/dpkg/info",
                          "/var/lib/dpkg/updates", "/var/log"})
        mkdir((root + d).c_str(), 0755);
    std::string status, info = admin + "/info/";
    for (const std::string& name : names(depends)) {
        runresult r = run("/usr/bin/dpkg-query", {"-s", name});
        if (r.status != 0) continue;   // an alternative not installed; dpkg says so if it matters
        status += r.out + "\n";
        std::string pkg = run("/usr/bin/dpkg-query", {"-W", "-f=${binary:Package}", name}).out;
        writefile(info + pkg + ".list", "");
    }
    writefile(admin + "/status", status);
}

runresult dpkg(const std::string& root, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--root=" + root, "--log=" + root + "/var/log/dpkg.log",
                                    "--force-script-chrootless"};
    all.insert(all.end(), args.begin(), args.end());
    return run("/usr/bin/dpkg", all);
}

bool isdir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(debpackage, InstallsWithItsDependenciesPrintsAndIsRemoved) {
    if (geteuid() != 0) GTEST_SKIP() << "dpkg installs packages as root only";
    std::string out = tempdir();
    std::string config = DRV_BUILDDIR "/CPackConfig.cmake";
    runresult made = run(DRV_CPACK, {"-G", "DEB", "--config", config, "-B", out});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    std::string arch = run("/usr/bin/dpkg", {"--print-architecture"}).out;
    if (!arch.empty() && arch.back() == '\n') arch.pop_back();
    std::string deb = out + "/dotdrv_" DRV_VERSION "_" + arch + ".deb";
    ASSERT_TRUE(fileexists(deb)) << made.out;

    std::string depends = field(deb, "Depends");
    for (const char* need :
         {"libkpathsea6", "libpng16-16", "libcups2", "texlive-binaries", "texlive-base"})
        EXPECT_NE(depends.find(need), std::string::npos) << need << " in " << depends;
    EXPECT_EQ(field(deb, "Recommends"), "ghostscript\n");

    std::string root = tempdir(), usr = root + "/usr";
    makedpkgroot(root, depends);
    runresult in = dpkg(root, {"-i", deb});
    ASSERT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(in.err, "");
    for (const char* file : {"/bin/tshdrv", "/bin/epsdrv", "/bin/necdrv", "/bin/dotfonts",
                             "/bin/dotpreview", "/lib/cups/filter/dotfilter",
                             "/share/cups/mime/dotmatrix.types", "/share/ppd/dotmatrix/toshiba.ppd",
                             "/share/ppd/dotmatrix/epson.ppd", "/share/ppd/dotmatrix/nec.ppd",
                             "/share/man/man1/epsdrv.1.gz", "/share/man/man1/dotfilter.1.gz"})
        EXPECT_TRUE(fileexists(usr + file)) << file;
    // Manual pages go compressed, and man reads back the page of the build.
    for (const char* page : {"epsdrv", "dotfilter"}) {
        std::string gz = usr + "/share/man/man1/" + page + ".1.gz";
        EXPECT_EQ(run("/usr/bin/gzip", {"-dc", gz}).out,
                  readfile(std::string(DRV_MANDIR) + "/" + page + ".1"))
            << gz;
    }
    std::string cache = root + "/var/cache/dotmatrix";
    struct stat st;
    ASSERT_EQ(stat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, getpwnam("lp")->pw_uid);   // the filter, as lp, makes fonts there
    EXPECT_EQ(st.st_gid, getgrnam("lp")->gr_gid);

    // The installed epsdrv prints a document as the one of the build, and
    // the installed filter runs it from its own installation.
    std::string dvi = testdata("docs/filter_job.dvi");
    std::string stream = direct("epsdrv", {"-l"}, dvi);
    ASSERT_GT(stream.size(), 1000u) << stream;
    std::string dir = tempdir();
    writefile(dir + "/doc.dvi", readfile(dvi));
    runopts p;
    p.args = {"-l", "doc.dvi"};
    p.cwd = dir;
    p.env = {{"TEXFONTS", testdata("fonts") + "/"}};
    p.unset = {"EPSBMAP", "FONTLIST"};
    runresult printed = runprog(usr + "/bin/epsdrv", p);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(readfile(dir + "/doc.eps"), stream);
    runopts f;
    f.args = {"7", "alice", "title", "1", "", dvi};
    f.argv0 = "dotfilter";
    f.env = {{"PPD", usr + "/share/ppd/dotmatrix/epson.ppd"},
             {"TMPDIR", tempdir()},
             {"TEXFONTS", testdata("fonts") + "/"},
             {"TEXMFVAR", tempdir()}};
    f.unset = {"EPSBMAP", "NECPRINTER", "FONTLIST"};
    runresult job = runprog(usr + "/lib/cups/filter/dotfilter", f);
    ASSERT_EQ(job.status, 0) << job.err;
    EXPECT_EQ(job.out, stream);
    EXPECT_NE(job.err.find(": " + usr + "/bin/epsdrv -l"), std::string::npos) << job.err;

    // Removing keeps the fonts made; purging removes them too.
    writefile(cache + "/cmr10.240pk", "a font the filter made");
    runresult rm = dpkg(root, {"-r", "dotdrv"});
    ASSERT_EQ(rm.status, 0) << rm.out << rm.err;
    EXPECT_FALSE(fileexists(usr + "/bin/epsdrv"));
    EXPECT_FALSE(fileexists(usr + "/lib/cups/filter/dotfilter"));
    EXPECT_TRUE(fileexists(cache + "/cmr10.240pk"));
    runresult purge = dpkg(root, {"--purge", "dotdrv"});
    ASSERT_EQ(purge.status, 0) << purge.out << purge.err;
    EXPECT_FALSE(isdir(cache));
    EXPECT_FALSE(isdir(usr + "/share/ppd/dotmatrix"));
    EXPECT_NE(
        run("/usr/bin/dpkg-query", {"--admindir=" + root + "/var/lib/dpkg", "-W", "dotdrv"}).status,
        0);
}

}   // namespace
