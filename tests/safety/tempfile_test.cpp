// The temporary files of epsdrv and necdrv as a shell sees them: runs at
// once in one directory, names planted or held by another run, and names
// that lead to a file the run reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "tests/epson/epsrun.h"
#include "tests/safety/safefix.h"

namespace {

std::string docname(int k) { return "doc" + std::to_string(k); }

// Documents doc1..docn in dir, each with its own pages, and what a run of
// each alone prints.
std::map<int, std::string> lonestreams(const storeprog& p, const std::string& dir, int n) {
    std::map<int, std::string> want;
    for (int k = 1; k <= n; ++k) {
        writefile(dir + "/" + docname(k) + ".dvi", ruledoc(12 + k));
        runresult r = runprog(p.name, storeopts(p, dir, docname(k)));
        EXPECT_EQ(r.status, 0) << p.name << " " << docname(k) << r.err;
        want[k] = streamof(p, dir, docname(k));
        EXPECT_GT(want[k].size(), 1000u);
    }
    return want;
}

TEST(StoreTogether, RunsAtOnceInOneDirectoryPrintWhatEachPrintsAlone) {
    for (const storeprog& p : storeprogs) {
        std::string dir = tempdir();
        std::map<int, std::string> want = lonestreams(p, dir, 8);
        for (int n : {2, 8}) {
            for (int trial = 0; trial < 2; ++trial) {
                std::vector<started> runs;
                for (int k = 1; k <= n; ++k)
                    runs.push_back(startprog(p.name, storeopts(p, dir, docname(k)), tempdir()));
                for (int k = 1; k <= n; ++k) {
                    runresult r = finishprog(runs[k - 1]);
                    EXPECT_EQ(r.status, 0)
                        << p.name << " " << n << " at once, " << docname(k) << "\n"
                        << r.err;
                    EXPECT_TRUE(streamof(p, dir, docname(k)) == want[k])
                        << p.name << " " << n << " at once: " << docname(k)
                        << " differs from a lone run";
                }
                for (const std::string& e : listdir(dir))
                    EXPECT_EQ(e.find(p.tempname), std::string::npos) << p.name << " left " << e;
            }
        }
    }
}

// A name another run holds (the lock is its claim) gives way to a unique
// name beside it, said under -d8; the held file is not touched.
TEST(StoreTogether, NameHeldByALiveRunGivesWay) {
    for (const storeprog& p : storeprogs) {
        std::string dir = tempdir();
        std::string want = lonestreams(p, dir, 1)[1];
        std::string held = dir + "/" + p.tempname;
        writefile(held, "another run's page");
        int fd = open(held.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        runopts o = storeopts(p, dir, docname(1));
        o.args.insert(o.args.begin(), "-d8");
        runresult r = runprog(p.name, o);
        close(fd);
        EXPECT_EQ(r.status, 0) << p.name << r.err;
        std::string said = std::string("%Temporary file [") + p.tempname +
                           "] is in use by another run--[" + p.tempname + ".";
        size_t at = r.err.find(said);
        ASSERT_NE(at, std::string::npos) << p.name << r.err;
        std::string unique = r.err.substr(at + said.size() - std::string(p.tempname).size() - 1,
                                          std::string(p.tempname).size() + 7);
        EXPECT_NE(r.err.find("%Open [" + unique + "] mode [w+b]--[OK]"), std::string::npos)
            << unique << r.err;
        EXPECT_TRUE(streamof(p, dir, docname(1)) == want) << p.name;
        EXPECT_EQ(readfile(held), "another run's page") << p.name;
        EXPECT_FALSE(fileexists(dir + "/" + unique)) << p.name << " left " << unique;
    }
}

TEST(StoreTogether, ExplicitNameHeldOrNotAStoreIsRefused) {
    storeprog eps = storeprogs[0];
    std::string dir = tempdir();
    writefile(dir + "/" + docname(1) + ".dvi", ruledoc(2));
    std::string name = dir + "/mine.tmp";
    // Held by a live run, or a file that no store leaves (not whole blocks).
    for (bool lock : {true, false}) {
        std::string keep = lock ? std::string(24000, '\0') : "notes of my own";
        writefile(name, keep);
        int fd = open(name.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        if (lock) {
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
        }
        runopts o = storeopts(eps, dir, docname(1));
        o.env["EPSBMAP"] = name;
        runresult r = runprog("epsdrv", o);
        close(fd);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("FATAL--getbmap():  Temporary file [" + name + "] already exists\r\n"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(readfile(name) == keep);
        EXPECT_EQ(readfile(dir + "/" + docname(1) + ".eps"), "");
    }
}

// A file that a run ended by a crash left behind (no lock, whole blocks)
// is taken over, and gone at the end.
TEST(StoreTogether, FileLeftByACrashedRunIsTakenOver) {
    for (const storeprog& p : storeprogs) {
        std::string dir = tempdir();
        std::string want = lonestreams(p, dir, 1)[1];
        std::string stale = dir + "/" + p.tempname;
        writefile(stale, std::string(std::string(p.name) == "epsdrv" ? 600000 : 5 * 16384, '\x55'));
        runopts o = storeopts(p, dir, docname(1));
        o.args.insert(o.args.begin(), "-d8");
        runresult r = runprog(p.name, o);
        EXPECT_EQ(r.status, 0) << p.name << r.err;
        EXPECT_NE(r.err.find(std::string("%Temporary file [") + p.tempname +
                             "] was left by a run that ended--taken over\r\n"),
                  std::string::npos)
            << p.name << r.err;
        EXPECT_TRUE(streamof(p, dir, docname(1)) == want) << p.name;
        EXPECT_FALSE(fileexists(stale)) << p.name;
    }
}

// A planted link is refused; neither it nor the file behind it changes.
TEST(StoreLinks, PlantedSymbolicLinkIsRefused) {
    for (const storeprog& p : storeprogs) {
        std::string dir = tempdir(), elsewhere = tempdir();
        writefile(dir + "/" + docname(1) + ".dvi", ruledoc(2));
        std::string victim = elsewhere + "/precious";
        writefile(victim, "must stay");
        std::vector<std::pair<std::string, bool>> links = {{dir + "/" + p.tempname, false}};
        if (std::string(p.name) == "epsdrv") links.push_back({dir + "/named.tmp", true});
        for (const auto& l : links) {
            ASSERT_EQ(symlink(victim.c_str(), l.first.c_str()), 0);
            runopts o = storeopts(p, dir, docname(1));
            if (l.second) o.env["EPSBMAP"] = l.first;
            runresult r = runprog(p.name, o);
            std::string shown = l.second ? l.first : p.tempname;
            EXPECT_EQ(r.status, 1) << p.name << r.err;
            EXPECT_NE(r.err.find("FATAL--getbmap():  Temporary file [" + shown +
                                 "] is a symbolic link--not followed\r\n"),
                      std::string::npos)
                << p.name << r.err;
            EXPECT_EQ(readfile(victim), "must stay") << p.name;
            struct stat st;
            ASSERT_EQ(lstat(l.first.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
            unlink(l.first.c_str());
        }
    }
}

}   // namespace
