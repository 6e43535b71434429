// Each program on a virtual font made by vptovf from tvf.vpl: a page that
// sets its characters prints exactly as a page that spells out their
// packets (characters of cmr10 at 10pt and 12pt, moves, a rule) by hand;
// the trace shows each virtual character's expansion; damaged VF files are
// reported with their name and byte offset and leave the font blank, one of
// the run's missing fonts; checksums are compared only where both sides
// know theirs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/programs/progfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"
#include "tests/support/vfwriter.h"

namespace {

const int32_t PT = 65536;
const dvifontdef TVF{0, 0, 10 * PT, 10 * PT, "", "tvf"};
const dvifontdef R10{1, 0, 10 * PT, 10 * PT, "", "cmr10"};
// FONTAT R 1.2 is stored as 1258291 / 2^20; at the virtual font's 10pt the
// local font's size is 1258291 x 655360 / 2^20 = 786431.875, truncated.
const dvifontdef R12{2, 0, 786431, 10 * PT, "", "cmr10"};

// A TEXFONTS directory with cmr10 at every resolution the tests made it and
// the virtual fonts that vptovf makes from property lists.
struct layout {
    std::string dir = tempdir() + "/";
    layout() {
        for (const char* dpi : {"167", "200", "240", "288", "360", "432"}) {
            mkdir((dir + dpi).c_str(), 0755);
            writefile(dir + dpi + "/cmr10.pk",
                      readfile(testdata(std::string("fonts/") + dpi + "/cmr10.pk")));
        }
        mkdir((dir + "vf").c_str(), 0755);
    }
    std::string vfpath(const std::string& name) const { return dir + "vf/" + name + ".vf"; }
    // name.vf from the property list text.
    void vptovf(const std::string& name, const std::string& vpl) const {
        std::string work = tempdir();
        writefile(work + "/" + name + ".vpl", vpl);
        runopts o;
        o.args = {name + ".vpl", vfpath(name), work + "/" + name + ".tfm"};
        o.cwd = work;
        runresult r = runprog("/usr/bin/vptovf", o);
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

std::string testvpl() { return readfile(srcpath("tests/vf/tvf.vpl")); }

// Where each item goes: large moves from the page origin, so that the
// pixel position starts from the rounded exact one whatever font is current.
struct spot {
    int32_t x, y;
    std::string text;
};
const spot spots[] = {{1000000, 2000000, "A"}, {3000000, 2000000, "B"}, {1000000, 5000000, "ABBA"}};

dviwriter& begin(dviwriter& d, const spot& s) { return d.push().right(s.x).down(s.y); }

dviwriter virtualpage() {
    dviwriter d;
    d.bop();
    for (const spot& s : spots) {
        begin(d, s).fnt(TVF.k);
        for (char c : s.text) d.setc(c);
        d.pop();
    }
    d.eop().deffont(TVF).post();
    return d;
}

// The packets of tvf.vpl in DVI units of the 10pt virtual font, each in a
// push level of its own and followed by the character's width, which is
// below the current font's sixth of its size: a small move, rounded as an
// escapement is.
void spell(dviwriter& d, char c) {
    d.push().fnt(R10.k);
    if (c == 'A') {
        d.setc('A')
            .right(PT * 10 / 16)
            .fnt(R12.k)
            .setc('B')
            .down(PT * 10 / 4)
            .setrule(PT * 10 / 16, PT * 10 / 2);
    } else {
        d.push().right(-PT * 10 / 2).down(-PT * 10 * 3 / 4).setc('x').pop();
        d.fnt(R12.k).setc('y').fnt(R10.k).setc('z');
    }
    d.pop().right(c == 'A' ? PT * 10 / 8 : PT * 10 * 5 / 32);
}

dviwriter spelledpage() {
    dviwriter d;
    d.bop();
    for (const spot& s : spots) {
        begin(d, s);
        for (char c : s.text) spell(d, c);
        d.pop();
    }
    d.eop().deffont(R10).deffont(R12).post();
    return d;
}

std::string printed(const std::string& prog, const std::string& dir, const std::string& name) {
    return readfile(prog == "necdrv" ? dir + "/printer.out"
                                     : dir + "/" + name + "." + outext(prog));
}

class vfprog : public ::testing::TestWithParam<const char*> {
protected:
    std::string prog = GetParam();
    layout fonts;
    std::string dir = tempdir();
    runresult run(const std::vector<std::string>& args, runopts o = runopts()) {
        if (!o.env.count("TEXFONTS")) o.env["TEXFONTS"] = fonts.dir;
        return rundrv(prog, args, dir, o);
    }
    // The printer stream of one DVI file of one page, run quietly: nothing
    // to say (epsdrv marks each page it prints with "p").
    std::string print(const dviwriter& d, const std::string& name) {
        d.save(dir + "/" + name + ".dvi");
        runresult r = run({"-q", name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, prog == "epsdrv" ? "p" : "") << name;
        return printed(prog, dir, name);
    }
};

TEST_P(vfprog, VirtualCharactersPrintAsTheirPacketsSpelledOut) {
    fonts.vptovf("tvf", testvpl());
    std::string spelled = print(spelledpage(), "spelled");
    std::string blank = print(dviwriter().bop().eop().post(), "blank");
    std::string virt = print(virtualpage(), "virtual");
    EXPECT_NE(spelled, blank);
    EXPECT_TRUE(virt == spelled) << "the virtual page differs from the spelled-out one";
}

// setchar('A'<65>) (hh,vv) = (..) font name <tvf> virtual, then the packet's
// characters and rule indented below it.
TEST_P(vfprog, TraceShowsEachVirtualCharacterAndItsExpansion) {
    fonts.vptovf("tvf", testvpl());
    virtualpage().save(dir + "/virtual.dvi");
    runresult r = run({"-q", "-d128", "virtual"});
    EXPECT_EQ(r.status, 0);
    // Each trace line as its indentation, then "A cmr10" or "A tvf virtual"
    // for a character, "rule a b" for a rule.
    std::string seen;
    size_t at = 0;
    for (size_t end; (end = r.err.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string l = r.err.substr(at, end - at);
        size_t ind = l.find_first_not_of(' ');
        if (ind == std::string::npos) continue;
        std::string body = l.substr(ind);
        if (body.rfind("setchar('", 0) == 0) {
            size_t name = body.find("font name <") + 11;
            seen += l.substr(0, ind) + body[9] + " " +
                    body.substr(name, body.find('>', name) - name) +
                    (body.find("> virtual") != std::string::npos ? " virtual" : "") + "\n";
        } else if (body.rfind("setrule(", 0) == 0) {
            std::string dims = body.substr(8, body.find(')') - 8);
            seen += l.substr(0, ind) + "rule " + dims.replace(dims.find(','), 1, " ") + "\n";
        }
    }
    std::string a = "A tvf virtual\n  A cmr10\n  B cmr10\n  rule 40960 327680\n";
    std::string b = "B tvf virtual\n  x cmr10\n  y cmr10\n  z cmr10\n";
    EXPECT_EQ(seen, a + b + a + b + b + a) << r.err;
}

// One character's packet, as a VF file that holds only it.
std::string onechar(const std::string& packet) {
    return vfwriter().fntdef(0, "cmr10").chr('A', 1 << 17, packet).post().bytes();
}

struct damage {
    const char* what;
    std::string bytes;   // empty: tvf.vf as vptovf made it, cut or patched by fix
    void (*fix)(std::string&);
    const char* said;
};

// tvf.vf: pre with its 19-byte comment 0..29, two fnt_defs of cmr10 30..71,
// short_char A 72..96 (its packet from 77), short_char B 97..116 (its
// packet from 102), post 117 and two 248s.
TEST_P(vfprog, DamagedVfFilesLeaveTheFontBlankWithTheirOffset) {
    const damage cases[] = {
        {"truncated", "", [](std::string& b) { b.resize(b.size() - 12); },
         "is damaged at byte 108: the file ends inside the packet of a character that starts at byte 102"},
        {"a wrong id", "", [](std::string& b) { b[1] = 2; },
         "is damaged at byte 1: its id is 2, not 202"},
        {"a packet past the end", "", [](std::string& b) { b[b.size() - 23] = 100; },
         "is damaged at byte 120: the file ends inside the packet of a character that starts at byte 102"},
        {"a pop below the packet", onechar("A" + vfop(142)), nullptr,
         "is damaged at byte 42: pop without a push in the packet"},
        {"referring to itself", vfwriter().fntdef(0, "tvf").chr('A', 1 << 17, "A").post().bytes(),
         nullptr, "is damaged at byte 15: local font 0 is this virtual font itself"},
    };
    std::string made = tempdir();
    fonts.vptovf("tvf", testvpl());
    std::string good = readfile(fonts.vfpath("tvf"));
    for (const damage& c : cases) {
        std::string bytes = c.bytes.empty() ? good : c.bytes;
        if (c.fix) c.fix(bytes);
        writefile(fonts.vfpath("tvf"), bytes);
        virtualpage().save(dir + "/virtual.dvi");
        runresult r = run({"-q", "virtual"});
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
        std::string said = "readvf():  VF file [" + fonts.dir + "vf\\tvf.vf] " + c.said +
                           "\r\nProceeding with zero size characters for this font\r\n";
        EXPECT_NE(r.err.find(said), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("1 font was missing: tvf [mag " + std::to_string(basemag(prog)) + "]"),
                  std::string::npos)
            << c.what << "\n"
            << r.err;
        EXPECT_TRUE(printed(prog, dir, "virtual") == print(dviwriter().bop().eop().post(), "blank"))
            << c.what;
    }
}

// A VF file is outside input as the DVI file is: the names of its local
// fonts, and the DVI's names of virtual fonts, never reach a file outside
// the font directory.
TEST_P(vfprog, FontNamesThatLeaveTheFontDirectoryAreNotLookedUp) {
    vfwriter().fntdef(0, "../cmr10").chr('A', 1 << 17, "A").post().save(fonts.vfpath("tvf"));
    dviwriter d;
    dvifontdef out{1, 0, 10 * PT, 10 * PT, "", "../tvf"};
    d.bop().fnt(TVF.k).setc('A').fnt(out.k).setc('A').eop().deffont(TVF).deffont(out).post();
    d.save(dir + "/names.dvi");
    runresult r = run({"-q", "-d24", "names"});
    EXPECT_EQ(r.status, 2) << r.err;   // printed, with the refused fonts missing
    for (const char* name : {"../cmr10", "../tvf"})
        EXPECT_NE(
            r.err.find(std::string("openfont():  Font name [") + name + "] holds a directory"),
            std::string::npos)
            << name << "\n"
            << r.err;
    EXPECT_EQ(r.err.find("%Open [" + fonts.dir + "vf\\../"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\\../"), std::string::npos) << r.err;
}

// tva's characters are tvb's and tvb's are tva's: the nesting stops at ten
// virtual characters deep with one message per font, and the run goes on.
TEST_P(vfprog, VirtualFontsInACircleStopAtTheDepthLimit) {
    auto vpl = [](const std::string& other) {
        return "(DESIGNSIZE R 10.0)(MAPFONT D 0 (FONTNAME " + other +
               "))(CHARACTER C A (CHARWD R 0.125) (MAP (SETCHAR C A) (MOVERIGHT R 0.25)))";
    };
    fonts.vptovf("tva", vpl("tvb"));
    fonts.vptovf("tvb", vpl("tva"));
    dviwriter d;
    dvifontdef tva{0, 0, 10 * PT, 10 * PT, "", "tva"};
    d.bop()
        .push()
        .right(1000000)
        .down(2000000)
        .fnt(0)
        .setc('A')
        .setc('A')
        .pop()
        .eop()
        .deffont(tva)
        .post();
    d.save(dir + "/circle.dvi");
    runresult r = run({"-q", "circle"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string msg =
        "nests virtual characters more than 10 deep; its characters at that depth are left blank";
    size_t first = r.err.find(msg);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(msg, first + 1), std::string::npos) << "one message for the font" << r.err;
}

// tva's A sets tvb's A sixteen times and tvb's sets tva's: within the depth
// limit that is 16^10 characters for one character of the page. The first
// character stops after its allowance, with one message, and the font's
// later characters are left blank at once, so the run ends.
TEST_P(vfprog, VirtualFontsThatFanOutStopAtTheirAllowance) {
    auto vpl = [](const std::string& other) {
        std::string map;
        for (int i = 0; i < 16; ++i) map += "(SETCHAR C A)";
        return "(DESIGNSIZE R 10.0)(MAPFONT D 0 (FONTNAME " + other +
               "))(CHARACTER C A (CHARWD R 0.125) (MAP " + map + "))";
    };
    fonts.vptovf("tva", vpl("tvb"));
    fonts.vptovf("tvb", vpl("tva"));
    dviwriter d;
    dvifontdef tva{0, 0, 10 * PT, 10 * PT, "", "tva"};
    d.bop().push().right(1000000).down(2000000).fnt(0);
    for (int i = 0; i < 50; ++i) d.setc('A');
    d.pop().eop().deffont(tva).post();
    d.save(dir + "/fan.dvi");
    runresult r = run({"-q", "fan"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string msg =
        "setchar():  Virtual font [tva] draws more than 10000 virtual characters for one character; "
        "its characters are left blank";
    size_t first = r.err.find(msg);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(msg, first + 1), std::string::npos) << "one message for the font" << r.err;
}

// FONTLIST puts VF first unless it names it after a bitmap format; a font
// without a VF file is looked for as before, after one more try.
TEST_P(vfprog, FontlistOrdersTheVfFile) {
    fonts.vptovf("tvf", testvpl());
    std::string dpi = prog == "tshdrv" ? "167" : prog == "epsdrv" ? "240" : "360";
    writefile(fonts.dir + dpi + "/tvf.pk", readfile(fonts.dir + dpi + "/cmr10.pk"));
    virtualpage().save(dir + "/virtual.dvi");
    struct order {
        const char* fontlist;
        bool isvirtual;
    };
    for (order o : {order{"", true}, order{"VF-PK-GF", true}, order{"PK-GF-PXL-VF", false},
                    order{"GF-VF-PK", false}}) {
        runopts env;
        if (*o.fontlist) env.env["FONTLIST"] = o.fontlist;
        runresult r = run({"-q", "-d152", "virtual"}, env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.find("font name <tvf> virtual") != std::string::npos, o.isvirtual)
            << o.fontlist << r.err;
        std::string vfopen = "%Open [" + fonts.dir + "vf\\tvf.vf] mode [rb]--[OK]";
        std::string pkopen = "%Open [" + fonts.dir + dpi + "\\tvf.pk] mode [rb]--[OK]";
        EXPECT_NE(r.err.find(o.isvirtual ? vfopen : pkopen), std::string::npos)
            << o.fontlist << r.err;
    }
    dviwriter plain;
    plain.bop().fnt(R10.k).setc('A').eop().deffont(R10).post().save(dir + "/plain.dvi");
    runresult r = run({"-q", "-d24", "plain"});
    std::string tries = "%Open [" + fonts.dir + "vf\\cmr10.vf] mode [rb]--[FAILED]\r\n%Open [" +
                        fonts.dir + dpi + "\\cmr10.pk] mode [rb]--[OK]\r\n";
    EXPECT_NE(r.err.find(tries), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(fonts.dir), r.err.find(tries) + 7) << "nothing else tried before" << r.err;
}

// The checksum in a PK file: after pre, id, the comment and the design size.
uint32_t pkchecksum(const std::string& pk) {
    size_t at = 3 + (unsigned char)pk.at(2) + 4;
    uint32_t c = 0;
    for (size_t i = 0; i < 4; i++) c = c << 8 | (unsigned char)pk.at(at + i);
    return c;
}

std::string octal(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%o", v);
    return b;
}

// A checksum of 0 on either side means "not known" and is not compared:
// in the DVI file, the VF file, the VF file's definitions of its fonts and
// the PK file. Two known checksums that differ are warned about, naming the
// font, and the page still prints.
TEST_P(vfprog, ChecksumsComparedOnlyWhenBothAreKnown) {
    std::string dpi = prog == "tshdrv" ? "167" : prog == "epsdrv" ? "240" : "360";
    const uint32_t pk = pkchecksum(readfile(fonts.dir + dpi + "/cmr10.pk"));
    ASSERT_NE(pk, 0u) << "METAFONT gives cmr10 the checksum of its TFM file";
    const uint32_t vf = 0x12345678, wrong = 0x0badf00d;
    struct {
        uint32_t vfsum, localsum, dvisum;   // tvf.vf's own, its cmr10 definitions', the DVI file's
        bool vfwarn, pkwarn;
        const char* what;
    } cases[] = {
        {vf, pk, vf, false, false, "all agree"},
        {vf, pk, 0, false, false, "none in the DVI file"},
        {0, pk, wrong, false, false, "none in the VF file"},
        {vf, 0, vf, false, false, "none in the VF file's font definitions"},
        {vf, pk, wrong, true, false, "the DVI file's differs from the VF file's"},
        {vf, wrong, vf, false, true, "the VF file's definitions differ from the PK file's"},
    };
    std::string first;
    for (const auto& c : cases) {
        std::string vpl = testvpl();
        vpl.replace(vpl.find("(DESIGNSIZE R 10.0)"), 0, "(CHECKSUM O " + octal(c.vfsum) + ")\n");
        for (size_t at = 0; (at = vpl.find("(FONTNAME cmr10)", at)) != std::string::npos; at += 16)
            vpl.insert(at + 16, "(FONTCHECKSUM O " + octal(c.localsum) + ")");
        fonts.vptovf("tvf", vpl);
        dviwriter d;
        dvifontdef tvf = TVF;
        tvf.c = c.dvisum;
        d.bop().fnt(tvf.k).setc('A').eop().deffont(tvf).post().save(dir + "/sums.dvi");
        runresult r = run({"-q", "sums"});
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_EQ(r.err.find("readvf():  font [") != std::string::npos, c.vfwarn)
            << c.what << r.err;
        EXPECT_EQ(r.err.find("readpk():  font [") != std::string::npos, c.pkwarn)
            << c.what << r.err;
        if (c.pkwarn) {
            EXPECT_NE(r.err.find("cmr10.pk] has checksum"), std::string::npos) << r.err;
        }
        // The page prints the same whatever was said.
        if (first.empty()) first = printed(prog, dir, "sums");
        EXPECT_TRUE(printed(prog, dir, "sums") == first) << c.what;
    }
    // cmr10 itself, its PK file's checksum given or made 0.
    std::string pkbytes = readfile(fonts.dir + dpi + "/cmr10.pk");
    std::string zeroed = pkbytes;
    zeroed.replace(3 + (unsigned char)pkbytes[2] + 4, 4, std::string(4, '\0'));
    struct {
        bool pkzero;
        uint32_t dvisum;
        bool warn;
    } plain[] = {{false, pk, false}, {false, 0, false}, {false, wrong, true}, {true, wrong, false}};
    for (const auto& c : plain) {
        writefile(fonts.dir + dpi + "/cmr10.pk", c.pkzero ? zeroed : pkbytes);
        dvifontdef r10 = R10;
        r10.c = c.dvisum;
        dviwriter d;
        d.bop().fnt(r10.k).setc('A').eop().deffont(r10).post().save(dir + "/plain.dvi");
        runresult r = run({"-q", "plain"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("cmr10.pk] has checksum") != std::string::npos, c.warn)
            << "PK checksum " << (c.pkzero ? 0 : pk) << ", DVI " << c.dvisum << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(programs, vfprog, ::testing::ValuesIn(progs));

}   // namespace
