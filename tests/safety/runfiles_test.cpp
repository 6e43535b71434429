// Names of the temporary file and the printer port that lead to a file the
// run reads: every DVI file of the command line, the substitution file and
// the font files. Nothing the run reads is emptied or removed.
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

int dpi(const storeprog& p) { return std::string(p.name) == "epsdrv" ? 240 : 360; }

// Each name of the store or the port that is one of the run's inputs stops
// the run before a page, and leaves that file as it was.
TEST(RunInputs, StoreOrPortNamingAnInputIsRefused) {
    for (const storeprog& p : storeprogs) {
        bool eps = std::string(p.name) == "epsdrv";
        setup s = docs();
        std::string font = s.fonts + "/" + std::to_string(dpi(p)) + "/cmr10.pk";
        struct {
            std::string name, said;
        } cases[] = {
            {s.second, "the DVI file [two.dvi]"},
            {s.dir + "/mine.sub", "the substitution file [mine.sub]"},
            {font, eps ? "" : "a PK font file"},   // epsdrv: not a file a store leaves
        };
        for (auto& c : cases) {
            std::string keep = readfile(c.name);
            runopts o = withfonts(p, s);
            o.env[eps ? "EPSBMAP" : "NECPRINTER"] = c.name;
            runresult r = runprog(p.name, o);
            EXPECT_EQ(r.status, 1) << p.name << " " << c.name << r.err;
            std::string said = eps ? "getbmap():  Temporary file [" + c.name + "] " +
                                         (c.said.empty() ? "already exists" : "is " + c.said)
                                   : "devsetup():  Printer port [" + c.name + "] is " + c.said;
            EXPECT_NE(r.err.find("FATAL--" + said + "\r\n"), std::string::npos) << p.name << r.err;
            EXPECT_TRUE(readfile(c.name) == keep) << p.name << ": " << c.name << " was changed";
            EXPECT_EQ(r.err.find("[1{"), std::string::npos) << p.name << ": a page was printed";
        }
    }
}

// A store or port made under a font's name before the font is looked for:
// the font file found there is the run's own output, and is not read as the
// font; the next candidate (the GF file) serves instead.
TEST(RunInputs, FontFileThatIsTheStoreOrPortIsNotRead) {
    for (const storeprog& p : storeprogs) {
        bool eps = std::string(p.name) == "epsdrv";
        setup s = docs();
        std::string pk = s.fonts + "/" + std::to_string(dpi(p)) + "/cmr10.pk";
        ASSERT_EQ(unlink(pk.c_str()), 0);
        runopts plain = withfonts(p, s);
        plain.args = {"-q", "doc"};
        if (!eps) plain.env["NECPRINTER"] = s.dir + "/plain.out";
        runresult want = runprog(p.name, plain);
        ASSERT_EQ(want.status, 0) << want.err;
        std::string wantstream = readfile(eps ? s.dir + "/doc.eps" : s.dir + "/plain.out");

        runopts o = plain;
        o.env[eps ? "EPSBMAP" : "NECPRINTER"] = pk;
        runresult r = runprog(p.name, o);
        EXPECT_EQ(r.status, 0) << p.name << r.err;
        std::string shown = s.fonts + "/" + std::to_string(dpi(p)) + "\\cmr10.pk";
        std::string what =
            eps ? "the temporary file [" + pk + "]" : "the printer port [" + pk + "]";
        EXPECT_NE(
            r.err.find("openfont():  Font file [" + shown + "] is " + what + "--not read\r\n"),
            std::string::npos)
            << p.name << r.err;
        std::string got = eps ? readfile(s.dir + "/doc.eps") : readfile(pk);
        EXPECT_TRUE(got == wantstream)
            << p.name << ": the stream differs from a run with the GF file alone";
    }
}

}   // namespace
