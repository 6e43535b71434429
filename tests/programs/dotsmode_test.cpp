// DOTS=printer, the default, keeps each program's streams as they were, byte
// for byte (their sums in golden.sha256); DOTS=all is taken alike from the
// environment and from -eDOTS=, and changes the stream.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/progfix.h"

namespace {

struct streamrun {
    std::string prog;
    std::vector<std::string> switches;
    std::string doc;
};

// A golden line: "sum  program switches... document".
std::string goldenline(const std::string& sum, const streamrun& s) {
    std::string line = sum + "  " + s.prog;
    for (const std::string& w : s.switches) line += " " + w;
    return line + " " + s.doc;
}

std::vector<std::string> goldenlines() {
    std::ifstream in(std::string(DRV_SRCDIR) + "/tests/programs/golden.sha256");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    return lines;
}

streamrun fromgolden(const std::string& line) {
    std::istringstream in(line.substr(66));
    streamrun s;
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    s.prog = words.front();
    s.doc = words.back();
    s.switches.assign(words.begin() + 1, words.end() - 1);
    return s;
}

// The stream of s's document printed in a fresh folder, with extra words
// before the document's name and the environment of o.
std::string stream(const streamrun& s, const std::vector<std::string>& extra, runopts o = {}) {
    std::string dir = tempdir();
    writefile(dir + "/" + s.doc + ".dvi", readfile(testdata("docs/" + s.doc + ".dvi")));
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), s.switches.begin(), s.switches.end());
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(s.doc);
    runresult r = rundrv(s.prog, args, dir, o);
    // tsh_rules runs rules off tshdrv's pages: said, and status 2.
    bool lost = r.err.find(" fell off the page: ") != std::string::npos;
    EXPECT_EQ(r.status, lost ? 2 : 0) << s.prog << " " << s.doc << ": " << r.err;
    return readfile(s.prog == "necdrv" ? dir + "/printer.out"
                                       : dir + "/" + s.doc + "." + outext(s.prog));
}

std::string sha256(const std::string& bytes) {
    std::string dir = tempdir();
    writefile(dir + "/s", bytes);
    return shellout("sha256sum < '" + dir + "/s'").substr(0, 64);
}

TEST(DotsMode, PrinterStreamsAreTheGoldenOnes) {
    std::vector<std::string> golden = goldenlines();
    ASSERT_GE(golden.size(), 15u);
    for (const std::string& line : golden) {
        streamrun s = fromgolden(line);
        std::string plain = stream(s, {});
        EXPECT_EQ(goldenline(sha256(plain), s), line);
        runopts env;
        env.env["DOTS"] = "printer";
        EXPECT_TRUE(stream(s, {"-eDOTS=printer"}) == plain) << line;
        EXPECT_TRUE(stream(s, {}, env) == plain) << line;
    }
}

// The switch overrides the environment, as -e does for every name.
TEST(DotsMode, AllFromTheEnvironmentOrTheSwitch) {
    for (const streamrun& s : std::vector<streamrun>{{"tshdrv", {}, "preview_marks"},
                                                     {"epsdrv", {}, "preview_marks"},
                                                     {"necdrv", {}, "preview_marks"},
                                                     {"necdrv", {"-h"}, "preview_marks"}}) {
        SCOPED_TRACE(s.prog + (s.switches.empty() ? "" : " " + s.switches[0]));
        runopts all;
        all.env["DOTS"] = "all";
        std::string byswitch = stream(s, {"-eDOTS=all"});
        EXPECT_TRUE(stream(s, {}, all) == byswitch);
        EXPECT_FALSE(byswitch == stream(s, {}));
        EXPECT_TRUE(stream(s, {"-eDOTS=printer"}, all) == stream(s, {}));
    }
}

TEST(DotsMode, BadValueInTheEnvironmentStopsTheRunNamingIt) {
    std::string dir = tempdir();
    runopts o;
    o.env["DOTS"] = "half";
    for (const char* prog : progs) {
        runresult r = rundrv(prog, {"-q", "x"}, dir, o);
        EXPECT_EQ(r.status, 1) << prog;
        EXPECT_NE(r.err.find("DOTS=half in the environment--expected DOTS=printer or DOTS=all"),
                  std::string::npos)
            << r.err;
    }
}

}   // namespace
