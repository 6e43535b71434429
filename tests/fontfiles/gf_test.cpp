// GF reader: the postamble walk, locators, boxes, paint commands into rows,
// and every message of readgf, chargf and skgfspec.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/gf.h"
#include "core/fonts/raster.h"
#include "tests/fontfiles/fontbytes.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/support/faultof.h"

namespace {

using gf_test = fontfile_test;

// "FSEEK()" in tshdrv and necdrv, "fseek()" in epsdrv.
std::string seekword() { return std::strcmp(bc.progkind, "eps") == 0 ? "fseek()" : "FSEEK()"; }

// One row of the paint table. wp, hp, xoffp and yoffp are the box that readgf must leave in the
// character record, derived from the glyph's min and max values: min_m -2, max_m 37 and n 5 to 5
// give wp 37 + 2 + 1 = 40, hp 1, xoffp 2 and yoffp 5. result and message belong to chargf; rows is
// compared only when result is 0 and wp is above 0.
struct paintcase {
    const char* what;
    gfglyph g;
    int16_t wp, hp, xoffp, yoffp;
    std::vector<std::string> rows;
    int result;
    std::string message;
};

// Operands are spelled byte by byte, high byte first: 66, 1, 134, 160 is one paint3 of 65536 + 134
// * 256 + 160 = 100000 pixels.
std::string cmds(std::initializer_list<int> b) { return bytes(b); }

// Each case goes through the reader twice: readgf fills the record from the boc, then chargf
// decodes the same bytes into rows. A bad character is reported in both passes, yet readgf still
// returns 0, so one bad character does not cost the whole font.
TEST_P(gf_test, PaintCommandsMakeRows) {
    // A row begins white, so many command strings open with paint_0, a white run of no length that
    // only switches the colour to black. In the new_row_5 case 0, 3 paints three black pixels, 79
    // is 74 + 5 and moves to the next row at column 5 with black on, and 2 paints columns 5 and 6.
    // A special in mid-row must leave both column and colour alone.
    const paintcase cases[] = {
        {"boc1 one column wide",
         {65, 0, 0, 0, 2, cmds({0, 1, 74, 1, 74, 1, 69}), true},
         1,
         3,
         0,
         2,
         {"*", "*", "*"},
         0,
         ""},
        {"new_row_5 starts black at column 5",
         {65, 0, 9, 0, 1, cmds({0, 3, 79, 2, 69})},
         10,
         2,
         0,
         1,
         {"***.......", ".....**..."},
         0,
         ""},
        {"a special between paints keeps the colour",
         {65, 0, 9, 0, 0,
          cmds({0, 3}) + bytes({239, 2}) + "ab" + cmds({2, 243, 0, 0, 0, 1, 244, 3, 69})},
         10,
         1,
         0,
         0,
         {"***..***.."},
         0,
         ""},
        {"paint1 to paint3 and paint_0",
         {65, -2, 37, 5, 5, cmds({64, 3, 65, 0, 30, 0, 66, 0, 0, 2, 69})},
         40,
         1,
         2,
         5,
         {"...********************************....."},
         0,
         ""},
        {"skip0 starts the next row white",
         {65, 0, 3, 0, 2, cmds({0, 4, 70, 1, 2, 70, 0, 1, 69})},
         4,
         3,
         0,
         2,
         {"****", ".**.", "*..."},
         0,
         ""},
        {"eoc leaves the rows below blank",
         {65, 0, 1, 0, 3, cmds({0, 2, 69})},
         2,
         4,
         0,
         3,
         {"**", "..", "..", ".."},
         0,
         ""},
        {"paint beyond the box is ignored",
         {65, 0, 3, 0, 1, cmds({0, 66, 1, 134, 160, 74, 8, 74, 5, 71, 9, 0, 60, 69})},
         4,
         2,
         0,
         1,
         {"****", "****"},
         0,
         ""},
        {"new_row_164 past the right edge",
         {65, 0, 3, 0, 1, cmds({0, 2, 238, 50, 69})},
         4,
         2,
         0,
         1,
         {"**..", "...."},
         0,
         ""},
        {"max_m below min_m: empty", {65, 5, 4, 0, 3, cmds({0, 3, 69})}, 0, 4, -5, 3, {}, 0, ""},
        {"min_m -501: too large",
         {65, -501, 3, 0, 3, cmds({0, 3, 69})},
         0,
         0,
         0,
         0,
         {},
         -1,
         "chargf():  GF font file character box too large for me"},
        {"max_n 1501: too large",
         {65, 0, 3, 0, 1501, cmds({0, 3, 69})},
         0,
         0,
         0,
         0,
         {},
         -1,
         "chargf():  GF font file character box too large for me"},
        {"a byte no GF character holds",
         {65, 0, 3, 0, 0, cmds({0, 2, 250, 69})},
         4,
         1,
         0,
         0,
         {"...."},
         -1,
         "chargf():  Unexpected byte 250 (0xfa) in GF font file at position 34"},
        {"boc1 of another character",
         {66, 0, 3, 0, 0, cmds({69}), true},
         0,
         0,
         0,
         0,
         {},
         -1,
         "chargf():\tRequested character not found in GF font file"},
    };
    for (const paintcase& t : cases) {
        SCOPED_TRACE(t.what);
        gffile f;
        // The cases are const and shared, so the code is changed on the copy held by the gffile.
        f.glyphs.push_back(t.g);
        f.glyphs.back().code = 65;   // the locator names 65 ...
        std::string b = f.build();
        // The code of a boc1 is the single byte after its opcode. Patching it after the build
        // leaves the locator at 65, so the two disagree.
        if (t.g.code != 65)
            b[f.bocpos[0] + 1] = static_cast<char>(t.g.code);   // ... the boc1 another
        usebytes(b);
        std::string dir = stderrof([&] { EXPECT_EQ(readgf(rd), 0); });
        const char_entry& e = font->ch[65];
        EXPECT_EQ(e.wp, t.wp);
        EXPECT_EQ(e.hp, t.hp);
        EXPECT_EQ(e.xoffp, t.xoffp);
        EXPECT_EQ(e.yoffp, t.yoffp);
        EXPECT_EQ(dir,
                  t.message.empty() ? "" : shown(t.message));   // the directory pass reads it too
        // The caught rows are global and would otherwise carry over from the case before.
        clearcaught();
        int r = 0;
        std::string err = stderrof([&] { r = chargf(rd, 65, catchrow); });
        EXPECT_EQ(r, t.result);
        EXPECT_EQ(err, t.message.empty() ? "" : shown(t.message));
        // An empty box has no rows to draw, and a failed decode makes no promise about the rows it
        // handed over.
        if (t.result == 0 && t.wp > 0) {
            EXPECT_EQ(art(t.wp, t.hp), t.rows);
        }
        // Strictly rising indices show two things at once: rows come top to bottom, and no row is
        // handed over twice.
        for (size_t k = 1; k < caught.order.size(); ++k)
            EXPECT_LT(caught.order[k - 1], caught.order[k]);
        // Commands may run far outside the box, as a paint of 100000 in a box four wide or a skip
        // past the last row. The store callback must still see only row indices inside the raster.
        for (int r2 : caught.order) EXPECT_TRUE(r2 >= 0 && r2 < t.hp) << r2;
    }
}

// skip2 with 300: the 300 rows after the current one stay blank and painting
// goes on in row 301.
TEST_P(gf_test, Skip2Of300) {
    // n runs from 0 to 301, which makes 302 rows. The bytes 72, 1, 44 are skip2 with 1 * 256 + 44
    // = 300, so painting goes from row 0 to row 301, the last one of the box.
    gffile f;
    f.glyphs.push_back({65, 0, 3, 0, 301, cmds({0, 4, 72, 1, 44, 0, 4, 69})});
    usebytes(f.build());
    ASSERT_EQ(readgf(rd), 0);
    EXPECT_EQ(font->ch[65].hp, 302);
    ASSERT_EQ(chargf(rd, 65, catchrow), 0);
    std::vector<std::string> want(302, "....");
    want.front() = want.back() = "****";
    EXPECT_EQ(art(4, 302), want);
    // art shows a missing row as blank too, so only this count proves that the 300 skipped rows
    // were handed over as well.
    EXPECT_EQ(caught.order.size(), 302u);
}

// What the record takes from the locator (escapement, width, file position) and what the font
// entry takes from the postamble.
TEST_P(gf_test, LocatorsAndPostamble) {
    gffile f;
    f.checksum = 0;
    f.glyphs.push_back({65, 0, 3, 0, 1, cmds({0, 2, 69})});
    // 40000 / 65536 is about 0.61, so this escapement of 17.61 pixels must round up to 18 in dxp.
    f.glyphs.back().dx = 17 * 65536 + 40000;
    f.glyphs.back().dy = 3;
    f.glyphs.back().tfm = 786434;
    f.glyphs.push_back({66, 0, 0, 0, 0, cmds({69})});
    f.glyphs.back().dx = 9 * 65536;
    f.glyphs.back().tfm = 1 << 20;
    // The short locator form holds the escapement as one byte of whole pixels and has no dy, so dy
    // must come out as 0.
    f.glyphs.back().loc0 = true;
    std::string b = f.build();
    // The scaled size of 10 * 2^20 makes tfmw ten times the file's fix_word: 786434 becomes
    // 7864340.
    usebytes(b, 0, 10 << 20);
    ASSERT_EQ(readgf(rd), 0);
    const char_entry& a = font->ch[65];
    EXPECT_EQ(a.dx, 17 * 65536 + 40000);
    EXPECT_EQ(a.dy, 3);
    EXPECT_EQ(a.dxp, 18);
    EXPECT_EQ(a.tfmw, static_cast<int32_t>(int64_t(786434) * (10 << 20) >> 20));
    // The record keeps the position of the boc command itself, where chargf later starts to read.
    EXPECT_EQ(a.fontpos, f.bocpos[0]);
    const char_entry& c = font->ch[66];
    EXPECT_EQ(c.dx, 9 * 65536);
    EXPECT_EQ(c.dy, 0);
    EXPECT_EQ(c.dxp, 9);
    EXPECT_EQ(c.tfmw, 10 << 20);
    EXPECT_EQ(font->minm, 0);
    EXPECT_EQ(font->maxm, 20);
    EXPECT_EQ(font->hppp, 151076);
    EXPECT_EQ(font->filedesign, 10 << 20);
    EXPECT_EQ(font->filemag, 833);
    // A code without a locator is marked by file position -1.
    EXPECT_EQ(font->ch[67].fontpos, -1);
}

// The reader finds the postamble from the end of the file, stepping back over filler bytes 223 to
// the id byte 131, so the number of fillers must not matter.
TEST_P(gf_test, SevenFillerBytesAfterTheId) {
    gffile f;
    f.padding = 7;
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    usebytes(f.build());
    EXPECT_EQ(readgf(rd), 0);
    EXPECT_EQ(font->ch[65].wp, 1);
}

// A checksum that differs from the DVI file's is only a warning, and readgf still returns 0. The
// decimal form is padded with zeros to ten digits and the octal one to eleven.
TEST_P(gf_test, ChecksumWarning) {
    gffile f;
    f.checksum = 0x12345678;
    usebytes(f.build(), 0x9abcdef0);
    std::string err = stderrof([&] { EXPECT_EQ(readgf(rd), 0); });
    EXPECT_EQ(
        err,
        shown("readgf():  font [" + std::string(font->filename) +
              "] has checksum = 10#0305419896 [16#12345678] [8#02215053170] different from DVI "
              "checksum = 10#2596069104 [16#9abcdef0] [8#23257157360].  TeX preloaded .fmt file is "
              "probably out-of-date with respect to new fonts."));
}

// Each case breaks one more step of the walk from the end: filler, id byte, post_post, the pointer
// in it, post. Every failure returns -1 with its own message, which shows how far the walk came.
TEST_P(gf_test, DamagedTrailers) {
    gffile f;
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    std::string good = f.build();
    std::string noid = good, nopostpost = good, postneg = good, nopost = good;
    // With four fillers at the end, the fifth byte from the end is the id. 130 is neither filler
    // nor 131, so the walk stops there.
    noid[good.size() - 5] = static_cast<char>(130);
    nopostpost[f.postpostpos] = static_cast<char>(250);
    // The four bytes after post_post point to post. -3 cannot be seeked to, while 0 can but finds
    // the preamble's first byte instead of post.
    postneg.replace(f.postpostpos + 1, 4, be(-3, 4));
    nopost.replace(f.postpostpos + 1, 4, be(0, 4));
    struct {
        const char* what;
        std::string file;
        std::string message;
    } cases[] = {
        {"shorter than four bytes", bytes({247, 131}),
         "readgf():  " + seekword() + " failed--GF font file may be empty"},
        {"nothing but filler", std::string(9, '\xdf'),
         "readgf():  " + seekword() + " failed to find GF font file EOF trailer bytes"},
        {"no id byte", noid, "readgf():  GF font file ID byte not found"},
        {"id byte too near the start", bytes({131, 223, 223, 223, 223}),
         "readgf():  " + seekword() + " failed to find GF font file POSTPOST byte"},
        {"no post_post", nopostpost, "readgf():  GF font file POSTPOST byte not found"},
        {"post pointer before the file", postneg,
         "readgf():  " + seekword() + " failed to find postamble in GF font file"},
        {"post pointer at another byte", nopost, "readgf():  GF font file POST byte not found"},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.what);
        usebytes(t.file);
        int r = 0;
        std::string err = stderrof([&] { r = readgf(rd); });
        EXPECT_EQ(r, -1);
        EXPECT_EQ(err, shown(t.message));
    }
}

// The damaged trailers of the DVI trailer tests: padding across the
// reader's blocks, a wrong byte far back in it, and millions of padding
// bytes, which are read a block at a time rather than one seek per byte.
TEST_P(gf_test, LongTrailerPadding) {
    for (int padding : {7, 4096, 4097, 10000, 3000000}) {
        gffile f;
        f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
        f.padding = padding;
        usebytes(f.build());
        std::string err = stderrof([&] { EXPECT_EQ(readgf(rd), 0) << padding; });
        EXPECT_EQ(err, "") << padding;
    }
    gffile f;
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    f.padding = 9000;
    std::string damaged = f.build();
    // 6000 bytes from the end lies inside the 9000 fillers, so the walk meets a byte that is
    // neither filler nor id before it reaches the true id.
    damaged[damaged.size() - 6000] = 'x';
    usebytes(damaged);
    std::string err = stderrof([&] { EXPECT_EQ(readgf(rd), -1); });
    EXPECT_EQ(err, shown("readgf():  GF font file ID byte not found"));
    // Here the walk runs out of file without meeting any other byte, which has a different message
    // from meeting a wrong one.
    usebytes(std::string(3000000, '\xdf'));
    err = stderrof([&] { EXPECT_EQ(readgf(rd), -1); });
    EXPECT_EQ(err,
              shown("readgf():  " + seekword() + " failed to find GF font file EOF trailer bytes"));
}

// A locator gives a code only modulo 256, so chargf compares the full code in the boc and follows
// the back pointer when it differs. The chain must end on -1 and on a loop, both with the same
// message.
TEST_P(gf_test, BackChains) {
    // Character 65's locator points at the boc of code 321 (65 + 256), whose
    // back pointer leads on.
    gffile f;
    // The two glyphs differ in width, so the drawing tells which boc was decoded. Both have a
    // locator for 65, and the later one is the one that counts.
    f.glyphs.push_back({65, 0, 1, 0, 0, cmds({0, 2, 69})});
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    // Run for its side effect: it fills bocpos, which is read below before chain builds the file
    // again.
    f.build();
    auto chain = [&](int32_t back) {
        std::string b = f.build();
        // In the long boc the code takes the four bytes after the opcode and the back pointer the
        // next four.
        b.replace(f.bocpos[1] + 1, 4, be(321, 4));
        b.replace(f.bocpos[1] + 5, 4, be(back, 4));
        // The file ends with post_post, its pointer (4), the id and four fillers, 10 bytes in all.
        // The four bytes before them are the position field of the last locator.
        b.replace(b.size() - 10 - 4, 4,
                  be(f.bocpos[1], 4));   // 65's locator (the last) -> the 321 boc
        return b;
    };
    // back 0 and -2 are not file positions but marks, replaced in the loop by the real boc and by
    // the 321 boc itself.
    struct {
        const char* what;
        int32_t back;
        int result;
        std::string message;
    } cases[] = {
        {"back to the real boc", 0, 0, ""},
        {"back -1", -1, -1,
         "chargf():\tRequested character not found in back chain in GF font file"},
        {"a chain that loops on itself", -2, -1,
         "chargf():\tRequested character not found in back chain in GF font file"},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.what);
        int32_t back = t.back == 0 ? f.bocpos[0] : t.back == -2 ? f.bocpos[1] : -1;
        usebytes(chain(back));
        std::string dir = stderrof([&] { EXPECT_EQ(readgf(rd), 0); });
        // The directory keeps the position the locator gave, not the one the chain leads to, so
        // chargf has to walk the chain again.
        ASSERT_EQ(font->ch[65].fontpos, f.bocpos[1]);
        clearcaught();
        // Starts at neither 0 nor -1, so a result that was not set cannot pass.
        int r = 1;
        std::string err = stderrof([&] { r = chargf(rd, 65, catchrow); });
        EXPECT_EQ(r, t.result);
        EXPECT_EQ(err, t.message.empty() ? "" : shown(t.message));
        if (t.result == 0) {
            EXPECT_EQ(art(2, 1), std::vector<std::string>{"**"});
        }
    }
}

// Two ways to miss a character. A position that holds no boc is reported in the directory pass,
// which still returns 0. Code 66 has no locator at all and is refused when it is asked for.
TEST_P(gf_test, CharactersNotWhereTheLocatorSays) {
    gffile f;
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    std::string b = f.build();
    b.replace(b.size() - 10 - 4, 4, be(f.postpos, 4));   // the locator points at post
    usebytes(b);
    std::string dir = stderrof([&] { EXPECT_EQ(readgf(rd), 0); });
    EXPECT_EQ(dir, shown("chargf():  GF font file not positioned at BOC or BOC1 command"));
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(chargf(rd, 66, catchrow), -1); }),
              shown("chargf():  Requested character not found in GF font file"));
}

// A position no stream can seek to: the whole-file copy (-a) is a memory
// stream, which cannot seek past its end.
TEST_P(gf_test, LocatorPastTheEndOfAMemoryCopy) {
    gffile f;
    f.glyphs.push_back({65, 0, 0, 0, 0, cmds({0, 1, 69})});
    std::string b = f.build();
    b.replace(b.size() - 10 - 4, 4, be(100000, 4));
    // A disk file lets a seek go past its end and fails only at the read, so the seek message
    // needs the memory stream.
    usemem(b);
    std::string dir = stderrof([&] { EXPECT_EQ(readgf(rd), 0); });
    EXPECT_EQ(dir,
              shown("chargf():  " + seekword() + " failure for GF font file character raster"));
}

TEST_P(gf_test, SpecialsBeforeTheBoc) {
    gffile f;
    // One of each kind of filler command: xxx1 with 3 bytes, xxx2 with a two-byte length of 1, yyy
    // with its four bytes, and no_op. A wrong length for one of them would make its data be taken
    // for commands.
    f.beforeglyph = bytes({239, 3}) + "abc" + bytes({240, 0, 1, 'x', 243, 1, 2, 3, 4, 244});
    f.glyphs.push_back({65, 0, 1, 0, 0, cmds({0, 2, 69})});
    usebytes(f.build());
    // The locator points at the specials, where the boc's own data begins.
    std::string b = f.build();
    b.replace(b.size() - 10 - 4, 4,
              be(f.bocpos[0] - static_cast<int32_t>(f.beforeglyph.size()), 4));
    usebytes(b);
    ASSERT_EQ(readgf(rd), 0);
    EXPECT_EQ(chargf(rd, 65, catchrow), 0);
    EXPECT_EQ(art(2, 1), std::vector<std::string>{"**"});
}

// A character whose commands hold a second boc of its own code: the
// directory pass ends with the second box, for which loadchar makes the
// raster. Decoding it again meets the first, larger box on the way; the
// rows must still land in the raster as made, and the record keep the box
// the raster was made for.
TEST_P(gf_test, SecondBocCannotOutgrowTheRaster) {
    // 65 with 2000 paints the first row black from edge to edge and skip0 moves on. Then comes a
    // long boc (67) of code 65 with back pointer -1 and a box of one pixel, which is painted
    // black.
    std::string cmds1 = cmds({0, 65}) + be(2000, 2) + cmds({70, 67}) + be(65, 4) + be(-1, 4) +
                        be(0, 4) + be(0, 4) + be(0, 4) + be(0, 4) + cmds({0, 1, 69});
    gffile f;
    // The outer box is 1499 + 500 + 1 = 2000 pixels wide and 2 rows high, against the inner box of
    // 1 by 1.
    f.glyphs.push_back({65, -500, 1499, 0, 1, cmds1});
    usebytes(f.build());
    ASSERT_EQ(readgf(rd), 0);
    char_entry& e = font->ch[65];
    ASSERT_EQ(e.wp, 1);
    ASSERT_EQ(e.hp, 1);
    // readgf is called directly here, so the decoder is put into the entry by hand before loadchar
    // is called.
    font->charfn = chargf;
    loadchar(font, 65);
    ASSERT_NE(e.raster, nullptr);
    // The leftmost pixel of a row is the top bit of its first word.
    EXPECT_EQ(e.raster[0], 0x80000000u);
    // Static because the callback is a plain function pointer and its lambda can capture nothing.
    // It outlives the test, which runs once per parameter, hence the clear.
    static std::vector<std::pair<int, int>> seen;
    seen.clear();
    ASSERT_EQ(chargf(rd, 65,
                     [](fontreader& r, int c, int) {
                         seen.emplace_back(r.font->ch[c].wp, r.font->ch[c].hp);
                     }),
              0);
    // Without a single call the loop below would pass while checking nothing.
    ASSERT_FALSE(seen.empty());
    for (auto& wh : seen) EXPECT_EQ(wh, std::make_pair(1, 1));
    EXPECT_EQ(e.wp, 1);
    EXPECT_EQ(e.hp, 1);
    EXPECT_EQ(e.xoffp, 0);
    EXPECT_EQ(e.yoffp, 0);
}

using gf_fault = fontfile_test;

// A bad byte met while specials are being skipped ends the run with status 1, unlike a bad byte
// among paint commands, for which chargf returns -1. The no_op 244 starts the skipping, and 249 is
// then no byte that may stand in a character.
TEST_P(gf_fault, BadByteAmongSpecialsStopsTheRun) {
    gffile f;
    f.glyphs.push_back({65, 0, 3, 0, 0, cmds({0, 2, 244, 249, 69})});
    usebytes(f.build());
    std::string name = font->filename;
    fault e = faultof([this] { readgf(rd); });
    EXPECT_EQ(e.why(), "skgfspec():  Bad GF font file [" + name + "]");
    EXPECT_EQ(e.status, 1);
}

// GoogleTest goes by the suite name, so both names need their own instantiation although they are
// aliases of one class.
READERRECORDS(gf_test);
READERRECORDS(gf_fault);

}   // namespace
