// epsdrv and necdrv keep their pages in memory, so a folder the user cannot
// write (a shared document folder, a spool, a run as nobody) stops neither:
// the output goes beside the DVI file where that folder allows, else into
// the current directory, and nothing else is made anywhere.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/epson/epsrun.h"
#include "tests/safety/safefix.h"

namespace {

// The run as a user who cannot write `locked`: root writes everywhere, so a
// root test runs the program as nobody, to whom the folders are opened.
runresult asuser(const std::string& prog, runopts o) {
    if (geteuid() != 0) return runprog(prog, o);
    o.args.insert(o.args.begin(),
                  {"--reuid=65534", "--regid=65534", "--clear-groups", progpath(prog)});
    return runprog("/usr/bin/setpriv", o);
}

TEST(ReadOnlyFolder, PrintsWhereTheOutputCanGo) {
    for (const storeprog& p : storeprogs) {
        bool eps = std::string(p.name) == "epsdrv";
        std::string doc = eps ? "/doc.eps" : "/doc.nec";
        struct {
            const char* what;
            bool dvilocked, cwdlocked;
        } cases[] = {
            {"the current directory locked", false, true},
            {"the DVI file's folder locked", true, false},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.what);
            std::string dvidir = tempdir(), cwd = tempdir(), portdir = tempdir();
            writefile(dvidir + "/doc.dvi", ruledoc(3));
            ASSERT_EQ(chmod(dvidir.c_str(), c.dvilocked ? 0555 : 0777), 0);
            ASSERT_EQ(chmod(cwd.c_str(), c.cwdlocked ? 0555 : 0777), 0);
            ASSERT_EQ(chmod(portdir.c_str(), 0777), 0);
            runopts o = storeopts(p, cwd, dvidir + "/doc.dvi", portdir + "/port");
            runresult r = asuser(p.name, o);
            ASSERT_EQ(r.status, 0) << r.err;
            std::string outdir = c.dvilocked ? cwd : dvidir;
            EXPECT_TRUE(fileexists(outdir + doc));
            std::string stream = eps ? readfile(outdir + "/doc.eps") : readfile(portdir + "/port");
            EXPECT_NE(stream.find('\x0C'), std::string::npos) << "no page was printed";
            EXPECT_EQ(listdir(c.dvilocked ? dvidir : cwd), c.dvilocked
                                                               ? std::vector<std::string>{"doc.dvi"}
                                                               : std::vector<std::string>{});
            EXPECT_EQ(listdir(outdir).size(), c.dvilocked ? 1u : 2u) << "only the output is made";
        }
    }
}

}   // namespace
