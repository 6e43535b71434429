// The page interpreter run on small DVI files written by dviwriter, with a
// hand-made font as font 0 and tshdrv's page bitmap and printer stream.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/dvistate.h"
#include "core/base/fontmiss.h"
#include "core/base/offpage.h"
#include "core/base/picmiss.h"
#include "core/fonts/fontentry.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "core/render/composite.h"
#include "core/render/page.h"
#include "core/render/pagestate.h"
#include "tests/render/renderfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/faultof.h"
#include "tests/support/records.h"
#include "tests/support/runprog.h"

namespace {

using ::testing::ExitedWithCode;

// Two hand-made fonts stand in the global font list while a test runs. At 0.125 pixels per DVI
// unit a pixel is 8 units, so font 0's glyph (tfmw 8, dxp 1) moves h by 8 and hh by 1. Tests that
// expect a page to fail call prtpage themselves, because pageended turns a bad result into a
// fault.
class Interp : public ::testing::Test {
protected:
    handfont font{0, 1000, "dotfont"};
    handfont big{200, 1000, "bigfont"};
    void SetUp() override {
        userecord("tsh");
        resetpage(0.125, 0.125);
        run.pgmname = "tshdrv";
        sw.quiet = true;
        // Font 200 heads the list with font 0 behind it, so selecting font 0 has to follow the
        // next link past an entry that does not match.
        big.f->next = font.f.get();
        ft.fonthead = big.f.get();
        glyph g;
        g.rows = {"#"};
        g.dxp = 1;
        g.tfmw = 8;
        // Code 44 is what remains of 300 in eight bits (300 - 256), and 200 would be negative if
        // taken as a signed byte. Both need a glyph so that the movement table can see them set.
        for (int c : {65, 44, 200}) font.give(c, g);
        // Twice the width of font 0's glyph, so pg.h after one character tells which font was
        // selected: 8 for font 0, 16 for font 200.
        g.dxp = 2;
        g.tfmw = 16;
        big.give(65, g);
    }
    // The entries are members of the fixture and die with it; the global list head must not keep
    // pointing at them.
    void TearDown() override { ft.fonthead = nullptr; }
    // Runs one page: bop, the commands, then eop unless the commands end it.
    void page(const std::function<void(dviwriter&)>& body, bool witheop = true) {
        dviwriter w;
        // The position is taken before bop is written, since prtpage starts reading at the bop
        // itself.
        int32_t at = (int32_t)w.pos();
        w.bop({1});
        body(w);
        if (witheop) w.eop();
        w.post();
        opendvi(w.bytes());
        pageended(prtpage(at));   // as the page sequencer does: printed when whole
    }
};

// h and v are the expected position in DVI units, not pixels, once the page has ended; eop leaves
// them as the last command did.
struct movecase {
    const char* what;
    std::function<void(dviwriter&)> body;
    int32_t h, v;
};

TEST_F(Interp, MovementsAndRegisters) {
    // Where a command's operand matters byte by byte, it is written with op: 143 is right1, so
    // 0xfd must read as -3; 158 is down2, so 0xfffe must read as -2; 238 is fnt4. Rules take
    // height before width, so setrule(8, 24) moves h by 24. In the register case h is 4 at the
    // push, and pop brings back w = 4 and zero x, y and z, so w0 alone moves, to 8.
    const movecase cases[] = {
        {"w0 after bop moves by 0", [](dviwriter& w) { w.right(5).w0(); }, 5, 0},
        {"w1 then w0", [](dviwriter& w) { w.w(10, 1).w0(); }, 20, 0},
        {"x2 negative then x0", [](dviwriter& w) { w.x(-5, 2).x0(); }, -10, 0},
        {"y3 then y0", [](dviwriter& w) { w.y(7, 3).y0(); }, 0, 14},
        {"z4 then z0", [](dviwriter& w) { w.z(8, 4).z0(); }, 0, 16},
        {"right1 is signed", [](dviwriter& w) { w.op(143, 0xfd, 1); }, -3, 0},
        {"down2 is signed", [](dviwriter& w) { w.op(158, 0xfffe, 2); }, 0, -2},
        {"right4 extreme", [](dviwriter& w) { w.right(INT32_MIN, 4); }, INT32_MIN, 0},
        {"push and pop restore h and v",
         [](dviwriter& w) { w.right(3).push().right(50).down(30).pop().down(1); }, 3, 1},
        {"pop restores the spacing registers",
         [](dviwriter& w) { w.w(4).push().w(100).x(100).y(100).z(100).pop().w0().x0().y0().z0(); },
         8, 0},
        {"nop does nothing", [](dviwriter& w) { w.byte(138).byte(138); }, 0, 0},
        {"set_rule advances, put_rule does not",
         [](dviwriter& w) { w.setrule(8, 24).putrule(8, 100); }, 24, 0},
        {"set advances, put does not",
         [](dviwriter& w) { w.fnt(0).setc(65).put(65, 1).set(65, 1); }, 16, 0},
        {"set2 with code 300 sets character 44", [](dviwriter& w) { w.fnt(0).set(300, 2); }, 8, 0},
        {"set1 code is unsigned", [](dviwriter& w) { w.fnt(0).set(200, 1); }, 8, 0},
        {"fnt1 selects font 200", [](dviwriter& w) { w.fnt(200).setc(65); }, 16, 0},
        {"fnt4 selects font 0", [](dviwriter& w) { w.op(238, 0, 4).setc(65); }, 8, 0},
        {"a character before any font is skipped", [](dviwriter& w) { w.setc(65).right(1); }, 1, 0},
    };
    for (const auto& c : cases) {
        // The registers and position of one case must not reach the next; the use counts of the
        // glyphs do add up over the whole table.
        resetpage(0.125, 0.125);
        sw.quiet = true;
        page(c.body);
        EXPECT_EQ(pg.h, c.h) << c.what;
        EXPECT_EQ(pg.v, c.v) << c.what;
    }
    // Just one case sets each of these codes, so a count of 1 shows that the glyph was found under
    // that code, which the advance of 8 alone would not: code 65 has the same width.
    EXPECT_EQ(font.f->ch[44].usecount, 1);   // from set2 300
    EXPECT_EQ(font.f->ch[200].usecount, 1);
}

TEST_F(Interp, BopResetsThePageAndShowsTheCounters) {
    // Origins other than zero separate the two positions: bop sets h and v to 0 but hh and vv to
    // the page origin. The values put into pg below are leftovers that bop has to overwrite.
    dv.hhorigin = 30;
    dv.vvorigin = 40;
    pg.h = 999;
    pg.v = -999;
    pg.font = font.f.get();
    sw.quiet = false;
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    w.bop({5, -3, 0, 7}).eop().post();
    opendvi(w.bytes());
    testing::internal::CaptureStderr();
    prtpage(at);
    // Zero counters at the end are left out, but one between others is kept, as the third is here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "{5.-3.0.7}");
    EXPECT_EQ(run.texcount[0], 5);
    EXPECT_EQ(run.texcount[1], -3);
    EXPECT_EQ(run.texcount[3], 7);
    EXPECT_EQ(pg.h, 0);
    EXPECT_EQ(pg.v, 0);
    EXPECT_EQ(pg.hh, 30);
    EXPECT_EQ(pg.vv, 40);
    EXPECT_EQ(pg.font, nullptr);

    sw.quiet = true;
    testing::internal::CaptureStderr();
    prtpage(at);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Interp, BopClearsTheBitmapAndEopPrints) {
    // Ink from before the page: if bop did not clear the bitmap, the count below would be far
    // above the single pixel of the character.
    rulefill(0, 0, 100, 100);
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    w.bop().down(8 * 100).fnt(0).setc(65).eop().post();
    opendvi(w.bytes());
    pagedone d = prtpage(at);
    EXPECT_EQ(d.end, met::eop);
    EXPECT_EQ(inkcount(), 1);
    // Bitmap rows count upward from the bottom: 800 units down are 100 pixels, and 1980 - 100
    // gives row 1880.
    EXPECT_EQ(art(1880, 1880, 0, 1), "#.\n");
    EXPECT_EQ(outbytes(), "");   // the interpreter draws; the sequencer prints
    pageended(d);
    EXPECT_FALSE(outbytes().empty());
}

TEST_F(Interp, SecondBopEndsThePageUnprinted) {
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    w.bop().down(800).fnt(0).setc(65).bop().eop().post();
    opendvi(w.bytes());
    pagedone d = prtpage(at);
    EXPECT_EQ(d.end, met::cut);
    pageended(d);
    EXPECT_EQ(outbytes(), "");
    EXPECT_EQ(inkcount(), 1);   // the drawing stays until the next clear
}

TEST_F(Interp, HundredNestedPushesRun) {
    page([](dviwriter& w) {
        // One hundred levels is the deepest nesting accepted; FatalCommands shows the 101st push
        // failing. h reaches 100 at the innermost level, and the pops must bring it back to 0 for
        // the final 2.
        for (int i = 0; i < 100; ++i) w.push().right(1);
        for (int i = 0; i < 100; ++i) w.pop();
        w.right(2);
    });
    EXPECT_EQ(pg.h, 2);
}

TEST_F(Interp, SpecialsPassedWholeUpTo64KiB) {
    // The two strings lie on either side of the limit: 65536 bytes pass whole, while one more
    // brings the truncation message first and then the special without its final b.
    std::string whole(65536, 'a'), over = whole + "b";
    testing::internal::CaptureStderr();
    page([&](dviwriter& w) { w.xxx(whole, 4); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "\r\nspecial():  TeX \\special{" + whole + "} not implemented in this driver\r\n");

    testing::internal::CaptureStderr();
    page([&](dviwriter& w) { w.xxx(over, 4).right(7); });
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "\r\nprtpage():  \\special{} string of 65537 characters longer than DVI driver limit "
              "of 65536 -- truncated.\r\n"
              "\r\nspecial():  TeX \\special{" +
                  whole + "} not implemented in this driver\r\n");
    EXPECT_EQ(pg.h, 7);   // every byte of the string was read

    testing::internal::CaptureStderr();
    page([&](dviwriter& w) { w.xxx("", 1); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\r\nspecial():  TeX \\special{} not implemented in this driver\r\n");
}

// What LaTeX's dvips driver writes is taken up silently; the rest is warned
// about, also where it begins with one of the keywords' letters.
TEST_F(Interp, DvipsSpecialsTakenWithoutWarning) {
    const char* silent[] = {"header=l3backend-dvips.pro",
                            "!/x 1 def",
                            " ps: 0 0 moveto",
                            "ps::[begin]",
                            "\" newpath",
                            "PSfile=a.eps llx=0 lly=0 urx=1 ury=1",
                            "psfile=a.eps",
                            "color push rgb 1 0 0",
                            "color pop",
                            "color Black",
                            "background gray 0.5",
                            "papersize=614.295pt,794.96999pt",
                            "landscape",
                            "ps:SDict begin [/Count -1 /Dest (a) cvn /Title (A) /OUT pdfmark end",
                            "ps:SDict begin H.S end"};
    // Only the phrase of the warning is looked for, so other messages on stderr do not fail a
    // case.
    for (const char* s : silent) {
        testing::internal::CaptureStderr();
        page([&](dviwriter& w) { w.xxx(s, 1); });
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("not implemented"), std::string::npos)
            << s;
    }
    // A keyword has to end where the word ends: colorful, headers and landscapes start with an
    // accepted one but run on with more letters.
    const char* warned[] = {"em:line 1,2", "colorful", "headers=x", "pdf:dest (a)", "landscapes"};
    for (const char* s : warned) {
        testing::internal::CaptureStderr();
        page([&](dviwriter& w) { w.xxx(s, 1); });
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not implemented"), std::string::npos)
            << s;
    }
}

TEST_F(Interp, FontDefinitionSkippedWithPreload) {
    sw.preload = true;
    // Name bytes that read as commands would be "right1 16" over and over.
    std::string moves;
    // 0x8f is right1 and 0x10 its operand, 16. The 300 bytes are split into an area of 200, a
    // length that would be negative in a signed byte, and a name of 100. Name bytes run as
    // commands would add to the expected h of 8 + 3 = 11.
    for (int i = 0; i < 150; ++i) moves += "\x8f\x10";
    dvifontdef d{9, 0x12345678, 655360, 655360, moves.substr(0, 200), moves.substr(200)};
    page([&](dviwriter& w) { w.fntdef(d).fnt(0).setc(65).right(3); });
    EXPECT_EQ(pg.h, 11);   // all 300 name bytes read: the stream kept its place
    EXPECT_EQ(ft.fonthead, big.f.get());
}

TEST_F(Interp, FontDefinitionEnteredWithoutPreload) {
    sw.preload = false;
    sw.fontdir = tempdir() + "/";
    dvifontdef d{9, 0, 655360, 655360, "", "nofont"};
    testing::internal::CaptureStderr();
    page([&](dviwriter& w) { w.fntdef(d).right(3); });
    testing::internal::GetCapturedStderr();   // the missing file is the fonts area's report
    // The definition puts its new entry at the head of the list and also makes it the current
    // font, without any fnt command.
    ASSERT_NE(ft.fonthead, big.f.get());
    EXPECT_EQ(ft.fonthead->fontnum, 9);
    EXPECT_STREQ(ft.fonthead->fontname, "nofont");
    EXPECT_EQ(pg.font, ft.fonthead);
    EXPECT_EQ(pg.h, 3);
    // The new entry belongs to the test now. It is unlinked before it is deleted, so the list
    // never points at freed memory.
    font_entry* entered = ft.fonthead;
    ft.fonthead = big.f.get();
    delete entered;
}

TEST_F(Interp, TracesThroughThePage) {
    sw.debug = 0x80 | 0x20 | 0x02;
    sw.quiet = false;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // -20 rows from row 10 end at -9: -19.5 truncates toward zero.
    page([](dviwriter& w) { w.fnt(0).down(8 * 10).right(8 * 4).setc(65).down(-8 * 20).setc(65); });
    // The first character stands at column 4, row 10, and moves hh to 5. The second is traced too,
    // but at row -9 it is reported as off the page and never reaches dispchar, so stdout holds one
    // glyph only. There ycp is 1980 - 10 = 1970, and the leftmost pixel is the top bit of the
    // raster word.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "{1}setchar('A'<65>) (hh,vv) = (4,10) font name <dotfont>\r\n"
              "setchar('A'<65>) (hh,vv) = (5,-9) font name <dotfont>\r\n"
              "setchar(): Char A [10# 65 8#101 16#41] off page.\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r\ndispchar(): (xcp,ycp) = (4,1970) (xcorner,ycorner) = (4,1970)\r\n"
              "            (wp,hp) = (1,1)  (xoffp,yoffp) = (0,0)\r\n"
              " 80000000\r\n");
}

struct fatalcase {
    const char* what;
    std::function<void(dviwriter&)> body;
    const char* message;
};

// The interpreter does not raise these errors; it returns met::bad with the message in why. The
// eop written after each body means that a command wrongly accepted would end the page as met::eop
// and fail the check. The font number 2^32 - 1 is reported as signed, -1, but the special's length
// of 2^31 as unsigned.
TEST_F(Interp, FatalCommands) {
    const fatalcase cases[] = {
        {"101 nested pushes",
         [](dviwriter& w) {
             for (int i = 0; i < 101; ++i) w.push();
         },
         "prtpage():  stack overflow"},
        {"pop on an empty stack", [](dviwriter& w) { w.push().pop().pop(); },
         "prtpage():  stack underflow"},
        {"opcode 255", [](dviwriter& w) { w.byte(255); },
         "prtpage():  255 is an undefined command"},
        {"opcode 250", [](dviwriter& w) { w.byte(250); },
         "prtpage():  250 is an undefined command"},
        {"pre", [](dviwriter& w) { w.byte(247); }, "prtpage():  PRE occurs within file"},
        {"post_post", [](dviwriter& w) { w.byte(249); },
         "prtpage():  POST_POST with no preceding POST"},
        {"undefined font", [](dviwriter& w) { w.fnt(9); }, "setfntnm():  font 9 undefined"},
        {"undefined font number 2^32 - 1", [](dviwriter& w) { w.op(238, 0xffffffffu, 4); },
         "setfntnm():  font -1 undefined"},
        {"special length of 2^31", [](dviwriter& w) { w.xxxlen(0x80000000LL, 4, "abc"); },
         "prtpage():  \\special{} string of 2147483648 characters cannot be read -- DVI file is damaged"},
    };
    for (const auto& c : cases) {
        dviwriter w;
        int32_t at = (int32_t)w.pos();
        w.bop();
        c.body(w);
        w.eop();
        opendvi(w.bytes());
        pagedone d = prtpage(at);
        EXPECT_EQ(d.end, met::bad) << c.what;
        EXPECT_EQ(d.why, c.message) << c.what;
    }
}

// The sequencer ends the run with the fault's message, as a fatal error.
TEST_F(Interp, AFaultEndsTheRunWithItsMessage) {
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    w.bop().push().pop().pop().eop();
    opendvi(w.bytes());
    // prtpage only returns the error; pageended is what raises it, with exit status 1.
    fault f = faultof([at] { pageended(prtpage(at)); });
    EXPECT_STREQ(f.why(), "prtpage():  stack underflow");
    EXPECT_EQ(f.status, 1);
}

// A special that claims more bytes than the file holds stops at the end of
// the file, where the next command is all ones.
TEST_F(Interp, SpecialPastTheEndOfTheFileStops) {
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    // 2^31 - 1 is the largest length that is still read; one more is refused as damaged in
    // FatalCommands. No eop or post follows, so the string really is the last thing in the file.
    w.bop().xxxlen(0x7fffffff, 4, "short");
    opendvi(w.bytes());
    testing::internal::CaptureStderr();
    pagedone d = prtpage(at);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("2147483647 characters longer than DVI driver limit of 65536"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("special{short}"), std::string::npos) << err;
    EXPECT_EQ(d.end, met::bad);
    EXPECT_EQ(d.why, "prtpage():  255 is an undefined command");
}

TEST_F(Interp, PageRunningOffTheEndStops) {
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    // With no eop, the read after the character meets the end of the file and yields 255, which
    // stops the loop as an undefined opcode.
    w.bop().fnt(0).setc(65);
    opendvi(w.bytes());
    pagedone d = prtpage(at);
    EXPECT_EQ(d.end, met::bad);
    EXPECT_EQ(d.why, "prtpage():  255 is an undefined command");
}

TEST_F(Interp, PostInsideAPageEndsTheRunNormally) {
    ft.fonthead = nullptr;   // the end of the run releases the font table
    // What earlier tests of this process left missing would turn the
    // status into 2.
    clearmissing();
    clearpictures();
    clearoffpage();
    dviwriter w;
    int32_t at = (int32_t)w.pos();
    // 248 is the post opcode, here in the place of eop.
    w.bop().right(5).byte(248);
    opendvi(w.bytes());
    pagedone d = prtpage(at);
    EXPECT_EQ(d.end, met::post);
    // prtpage has already returned met::post; the process exits only inside pageended, so that
    // call alone runs in the death test's child.
    EXPECT_EXIT(pageended(d), ExitedWithCode(0), "");
}

}   // namespace
