// Names of necdrv's printer port, and of EPSBMAP, that lead to a file the run
// reads: every DVI file of the command line, the substitution file and the
// font files. Nothing the run reads is emptied or removed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/epson/epsrun.h"
#include "tests/safety/safefix.h"

namespace {

struct setup {
    std::string dir, fonts;
    std::string first, second;   // doc.dvi (fonts) and two.dvi (rules)
};

setup docs() {
    setup s;
    s.dir = tempdir();
    s.fonts = fontcopy();
    s.first = s.dir + "/doc.dvi";
    s.second = s.dir + "/two.dvi";
    writefile(s.first, readfile(testdata("docs/fonts_many.dvi")));
    writefile(s.second, ruledoc(3));
    writefile(s.dir + "/mine.sub", "cmss10 -> cmr10\n");
    return s;
}

runopts withfonts(const storeprog& p, const setup& s) {
    runopts o = storeopts(p, s.dir, "doc", "", s.fonts);
    o.args = {"-q", "-fmine.sub", "doc", "two"};
    return o;
}

const storeprog& necprog = storeprogs[1];
const storeprog& epsprog = storeprogs[0];

// Each name of the port that is one of the run's inputs stops the run before
// a page, and leaves that file as it was.
TEST(RunInputs, PortNamingAnInputIsRefused) {
    setup s = docs();
    std::string font = s.fonts + "/360/cmr10.pk";
    struct {
        std::string name, said;
    } cases[] = {
        {s.second, "the DVI file [two.dvi]"},
        {s.dir + "/mine.sub", "the substitution file [mine.sub]"},
        {font, "a PK font file, not a necdrv printer stream: not written over"},
    };
    for (auto& c : cases) {
        std::string keep = readfile(c.name);
        runopts o = withfonts(necprog, s);
        o.env["NECPRINTER"] = c.name;
        runresult r = runprog(necprog.name, o);
        EXPECT_EQ(r.status, 1) << c.name << r.err;
        std::string said = "devsetup():  Printer port [" + c.name + "] is " + c.said;
        EXPECT_NE(r.err.find("FATAL--" + said + "\r\n"), std::string::npos) << r.err;
        EXPECT_TRUE(readfile(c.name) == keep) << c.name << " was changed";
        EXPECT_EQ(r.err.find("[1{"), std::string::npos) << "a page was printed";
    }
}

// epsdrv keeps its page in memory: EPSBMAP naming an input, or a file of
// the size a page store once had, changes nothing, and the run prints.
TEST(RunInputs, EpsbmapIsIgnored) {
    setup s = docs();
    runopts plain = withfonts(epsprog, s);
    runresult want = runprog(epsprog.name, plain);
    ASSERT_EQ(want.status, 0) << want.err;
    std::string wantstream = readfile(s.dir + "/doc.eps");
    std::string store = s.dir + "/store";
    writefile(store, std::string(600000, '\0'));
    for (const std::string& name :
         {s.second, s.dir + "/mine.sub", s.fonts + "/240/cmr10.pk", store}) {
        std::string keep = readfile(name);
        runopts o = withfonts(epsprog, s);
        o.env["EPSBMAP"] = name;
        runresult r = runprog(epsprog.name, o);
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(readfile(name) == keep) << name << " was changed";
        EXPECT_TRUE(readfile(s.dir + "/doc.eps") == wantstream) << name;
    }
    EXPECT_FALSE(fileexists(s.dir + "/BMAP.TMP"));
}

// A port named as a font that is not there: the stream takes the name only
// when the run ends, so the font is not found there (nor read as the run's
// own output) and the next candidate, the GF file, serves instead.
TEST(RunInputs, FontFileThatIsThePortIsNotRead) {
    setup s = docs();
    std::string pk = s.fonts + "/360/cmr10.pk";
    ASSERT_EQ(unlink(pk.c_str()), 0);
    runopts plain = withfonts(necprog, s);
    plain.args = {"-q", "doc"};
    plain.env["NECPRINTER"] = s.dir + "/plain.out";
    runresult want = runprog(necprog.name, plain);
    ASSERT_EQ(want.status, 0) << want.err;
    std::string wantstream = readfile(s.dir + "/plain.out");

    runopts o = plain;
    o.env["NECPRINTER"] = pk;
    runresult r = runprog(necprog.name, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(readfile(pk) == wantstream)
        << "the stream differs from a run with the GF file alone";
}

}   // namespace
