// Character rasters as tshdrv and epsdrv store them: one raster row per
// character row, loaded on first use.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "tests/fonts/fontfixture.h"
#include "tests/support/faultof.h"

namespace {

// Runs loadchar on a font whose glyph reader is replaced by fakeload, which works from the shared
// fake: art, extra, dirty and a call count. SetUp opens the font and makes it current; load then
// gives character 65 the box of the art and loads it. The tests look at the packed words in
// ce.raster and the running total in rs.rasterused, while fake.calls tells whether the reader ran.
class Raster : public fontstate_test {
protected:
    void SetUp() override {
        fontstate_test::SetUp();
        // The word counts below assume one stored row per character row; a half-height record
        // would keep (hp + 1) / 2 rows, 3 for the five-row art.
        ASSERT_FALSE(bc.halfraster);
        fake = fakeglyph{};
        putfont("167/fx.pk");
        f = addfont("fx", 833);
        f->charfn = fakeload;
        usefont(f);
        // Without an open stream loadchar stores zeros and skips the reader, as
        // FontWithoutFileKeepsAZeroRaster shows, so the other tests would fail for the wrong
        // reason.
        ASSERT_NE(ft.fontfp, nullptr);
    }
    // Character 65 of the art's size, loaded.
    char_entry& load(const std::vector<std::string>& art, int extra = 0, bool dirty = false) {
        fake.art = art;
        fake.extra = extra;
        fake.dirty = dirty;
        char_entry& ce = f->ch[65];
        // The box must be set before loadchar, which sizes the raster from it. Its width comes
        // from the first row, so art needs at least one row and rows of equal length.
        ce.wp = static_cast<int16_t>(art[0].size());
        ce.hp = static_cast<int16_t>(art.size());
        loadchar(f, 65);
        return ce;
    }
    font_entry* f = nullptr;
};

TEST_F(Raster, GlyphRowsLandInOrder) {
    std::vector<std::string> art = {
        "..##..", ".#..#.", "#....#", "######", "#....#",
    };
    char_entry& ce = load(art);
    ASSERT_NE(ce.raster, nullptr);
    EXPECT_EQ(rasterart(ce.raster, 6, 5, 6), art);
    // Six columns fit one 32-bit word, so five rows take five words.
    EXPECT_EQ(rs.rasterused, 5);
    EXPECT_EQ(ce.usecount, 0);
}

TEST_F(Raster, OnePixelIsBit31OfOneWord) {
    char_entry& ce = load({"#"});
    ASSERT_NE(ce.raster, nullptr);
    EXPECT_EQ(ce.raster[0], 0x80000000u);
    EXPECT_EQ(rs.rasterused, 1);
}

TEST_F(Raster, ThirtyThreeColumnsUseTwoWordsAndNothingRightOfTheBox) {
    // 33 columns need two words a row: column 32 sits in bit 31 of the second word, whose other 31
    // bits must be 0. Row r starts at word 2r, and two rows make 4 words.
    char_entry& ce = load({std::string(33, '#'), std::string(33, '#')}, 0, true);
    ASSERT_NE(ce.raster, nullptr);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(ce.raster[2 * r], 0xFFFFFFFFu) << r;
        EXPECT_EQ(ce.raster[2 * r + 1], 0x80000000u) << r;
    }
    EXPECT_EQ(rs.rasterused, 4);
}

TEST_F(Raster, RowsBeyondTheBoxAreDropped) {
    std::vector<std::string> art = {"#..", ".#.", "..#"};
    // hp stays 3 whatever extra is, because load takes the box from the art alone.
    char_entry& ce = load(art, 40);
    ASSERT_NE(ce.raster, nullptr);
    EXPECT_EQ(rasterart(ce.raster, 3, 3, 3), art);
}

TEST_F(Raster, WidestRowThatFits) {
    char_entry& ce = load({std::string(ROWBUFPIXELS, '#')});
    ASSERT_NE(ce.raster, nullptr);
    // 2016 pixels are exactly 63 words of 32 bits, so the last word has no unused bits and is all
    // ones.
    EXPECT_EQ(rs.rasterused, ROWBUFWORDS);
    EXPECT_EQ(ce.raster[ROWBUFWORDS - 1], 0xFFFFFFFFu);
}

TEST_F(Raster, RastersOf16384WordsAndMoreAreWhole) {
    // 63 words by 300 rows: 18900 words, past what a 16-bit byte count holds.
    std::vector<std::string> art(300, std::string(ROWBUFPIXELS, '.'));
    // Ink at the two extreme corners shows a misplaced start or end: the last pixel is bit 0 of
    // word 299 x 63 + 62 = 18899.
    art.back() = std::string(ROWBUFPIXELS - 1, '.') + "#";
    art.front() = "#" + std::string(ROWBUFPIXELS - 1, '.');
    char_entry& ce = load(art);
    ASSERT_NE(ce.raster, nullptr);
    EXPECT_EQ(rs.rasterused, 18900);
    EXPECT_EQ(ce.raster[0], 0x80000000u);
    EXPECT_EQ(ce.raster[18899], 1u);
    EXPECT_EQ(rasterart(ce.raster, ROWBUFPIXELS, 300, ROWBUFPIXELS), art);
}

TEST_F(Raster, TooWideIsReportedOnceAndDrawnBlank) {
    std::string err = stderrof([&] { load({std::string(ROWBUFPIXELS + 1, '#')}); });
    EXPECT_EQ(err,
              "\r\nloadchar():  Character 65 in font file [" + fontdir +
                  "167\\fx.pk] is 2017 pixels wide; at most 2016 fit, so it is left blank\r\n");
    char_entry& ce = f->ch[65];
    EXPECT_EQ(ce.raster, nullptr);
    EXPECT_EQ(ce.wp, 0);
    EXPECT_EQ(fake.calls, 0);
    // The first call set the width to 0, so this one finds an empty box and has nothing to report.
    EXPECT_EQ(stderrof([&] { loadchar(f, 65); }), "");
}

TEST_F(Raster, BlankCharacterGetsNoRaster) {
    fake.art = {"#"};
    loadchar(f, 66);    // never in the file: wp = hp = 0
    f->ch[67].wp = 5;   // a box without rows
    loadchar(f, 67);
    EXPECT_EQ(f->ch[66].raster, nullptr);
    EXPECT_EQ(f->ch[67].raster, nullptr);
    EXPECT_EQ(fake.calls, 0);
    EXPECT_EQ(rs.rasterused, 0);
}

TEST_F(Raster, LoadedOncePerDocument) {
    char_entry& ce = load({"##"});
    uint32_t* first = ce.raster;
    // The raster is already there, so the second call neither reads nor allocates: the pointer,
    // the call count and the word total stay as they were.
    loadchar(f, 65);
    EXPECT_EQ(ce.raster, first);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(rs.rasterused, 1);
}

TEST_F(Raster, FontMadeCurrentBeforeItsCharacterIsRead) {
    putfont("167/fy.pk");
    font_entry* g = addfont("fy", 833);
    // fy is now current, so loadchar has to switch back to fx before it reads character 65.
    usefont(g);
    load({"#"});
    EXPECT_EQ(ft.lastfont, f);
    EXPECT_EQ(fake.calls, 1);
}

TEST_F(Raster, FontWithoutFileKeepsAZeroRaster) {
    font_entry* g = addfont("nofont", 833);
    g->charfn = fakeload;
    stderrof([&] { usefont(g); });
    g->ch[65].wp = 3;
    g->ch[65].hp = 2;
    fake.art = {"###", "###"};
    loadchar(g, 65);
    ASSERT_NE(g->ch[65].raster, nullptr);
    // A box of 3 by 2 takes one word a row; the OR is 0 when both words are.
    EXPECT_EQ(g->ch[65].raster[0] | g->ch[65].raster[1], 0u);
    EXPECT_EQ(fake.calls, 0);
}

TEST_F(Raster, ZerorowClearsTheCurrentRowOnly) {
    fontreader rd;
    for (uint32_t& w : rd.rowbuf) w = 0xFFFFFFFFu;
    rd.rowwords = 2;
    zerorow(rd);
    EXPECT_EQ(rd.rowbuf[0] | rd.rowbuf[1], 0u);
    EXPECT_EQ(rd.rowbuf[2], 0xFFFFFFFFu);
    rd.rowwords = 1000;   // never past the buffer
    zerorow(rd);
    for (uint32_t w : rd.rowbuf) EXPECT_EQ(w, 0u);
}

TEST_F(Raster, NoMemoryIsFatalWithWordsNotBytes) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's allocator does not return null";
    char_entry& ce = f->ch[65];
    ce.wp = ROWBUFPIXELS;   // 63 words a row
    ce.hp = 30000;          // 1890000 words, 7.5 MB
    // A nonzero total shows that the message gives the words in use before the failed request.
    rs.rasterused = 12;
    tightmemory();
    fault e = faultof([this] { loadchar(f, 65); });
    // The limit is lifted before the expectations, since reporting a failure needs memory too.
    loosememory();
    EXPECT_STREQ(
        e.why(),
        "loadchar():  Could not allocate 1890000 words of raster space--used 12 words so far");
    EXPECT_EQ(e.status, 1);
}

}   // namespace
