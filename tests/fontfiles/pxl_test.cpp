// PXL reader: trailer and directory into the character records, rows word by
// word, every message of readpxl and charpxl.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/pxl.h"
#include "tests/fontfiles/fontbytes.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/fontfiles/pxlwrite.h"

namespace {

using pxl_test = fontfile_test;

// The eps build spells the call in lower case and the other builds in capitals, so the expected
// seek messages are put together from this word.
std::string seekword() { return std::strcmp(bc.progkind, "eps") == 0 ? "fseek()" : "FSEEK()"; }

// A character 40 pixels wide: two words a row, the second with 8 pixels.
// The file's padding bits beyond column 40 are never drawn.
pxlglyph wide40() {
    // A row takes (40 + 31) / 32 = 2 words. Bit 31 of a word is its leftmost pixel, so 0x80000001
    // inks columns 0 and 31, and the FF at the top of the next word inks columns 32 to 39. The low
    // bits set in both second words are padding: bit 23 of 0x80800000 would be column 40, the
    // first one outside the glyph.
    return {65, 40, 2, 1, 2, 1 << 19, {{0x80000001u, 0xFF0000FFu}, {0x00000000u, 0x80800000u}}};
}

TEST_P(pxl_test, DirectoryAtWord100) {
    std::vector<int32_t> at;
    pxlopts o;
    // Addresses in the file count 4-byte words, so 100 means byte 400 and leaves a gap after the
    // five raster words. The reader has to follow the trailer's pointer to find the directory.
    o.dirword = 100;
    o.mag = 1200;
    o.design = 7 << 20;
    std::string b = pxlwrite({wide40(), {66, 3, 1, -1, 0, 3 << 18, {{0xE0000000u}}}}, o, &at);
    ASSERT_EQ(b.substr(400 + 16 * 65, 2), be(40, 2));   // entry 65 starts at byte 400 + 16 * 65
    dv.conv = 0.0001;
    // The third argument is the scaled size. The fix_word 2^19 stands for one half, and 2^19 *
    // 2^21 / 2^20 = 2^20 is the tfmw expected below.
    usebytes(b, 0, 2 << 20);
    ASSERT_EQ(readpxl(rd), 0);
    const char_entry& e = font->ch[65];
    EXPECT_EQ(e.wp, 40);
    EXPECT_EQ(e.hp, 2);
    EXPECT_EQ(e.xoffp, 1);
    EXPECT_EQ(e.yoffp, 2);
    EXPECT_EQ(e.fontpos, at[65]);
    EXPECT_EQ(e.tfmw, 1 << 20);
    EXPECT_EQ(e.dxp, 105);   // 2^20 * 0.0001 + 0.5, truncated
    EXPECT_EQ(e.dx, 0);
    const char_entry& f = font->ch[66];
    EXPECT_EQ(f.xoffp, -1);
    EXPECT_EQ(f.fontpos, at[66]);
    EXPECT_EQ(font->filemag, 1200);
    EXPECT_EQ(font->filedesign, 7 << 20);
    EXPECT_EQ(font->hppp, 0);
    ASSERT_EQ(charpxl(rd, 65, catchrow), 0);
    EXPECT_EQ(art(40, 2), (std::vector<std::string>{"*..............................*********",
                                                    "................................*......."}));
    // The picture shows just the 40 real columns, so the words are compared too: 0xFF0000FF must
    // arrive as 0xFF000000, its padding cleared.
    EXPECT_EQ(caught.rows[0], (std::vector<uint32_t>{0x80000001u, 0xFF000000u}));
}

// Codes 128 to 255: a PXL directory holds 128 entries; the trailer after it
// is no character.
TEST_P(pxl_test, CodesFrom128AreAbsent) {
    pxlopts o;
    // Read as a 129th directory entry, the trailer would begin with this checksum and make
    // character 128 a 3 by 3 glyph. A checksum of 0 would hide such an overrun from the size
    // check.
    o.checksum = 0x00030003;
    usebytes(pxlwrite({wide40()}, o));
    ASSERT_EQ(readpxl(rd), 0);
    for (int c = 128; c < 256; ++c) {
        EXPECT_EQ(font->ch[c].fontpos, -1) << c;
        EXPECT_EQ(font->ch[c].wp, 0) << c;
        EXPECT_EQ(font->ch[c].dxp, 0) << c;
    }
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpxl(rd, 200, catchrow), 0); }), "");
    EXPECT_TRUE(caught.order.empty());
    // A size without a raster is reported when drawn.
    font->ch[200].wp = font->ch[200].hp = 1;
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpxl(rd, 200, catchrow), -1); }),
              shown("charpxl():  Requested character not found in PXL font file"));
}

TEST_P(pxl_test, EmptyCharacterIsNeverRead) {
    // The height is 5, yet a zero width is enough to make the character blank: success, no message
    // and no row.
    pxlglyph g{70, 0, 5, 0, 0, 1 << 19, {}};
    usebytes(pxlwrite({g}, {}));
    ASSERT_EQ(readpxl(rd), 0);
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpxl(rd, 70, catchrow), 0); }), "");
    EXPECT_TRUE(caught.order.empty());
}

TEST_P(pxl_test, ChecksumWarning) {
    pxlopts o;
    o.checksum = 0x12345678;
    // A DVI checksum of 0 turns the comparison off, an equal one passes silently and a different
    // one warns. readpxl returns 0 in all three cases, so a mismatch does not reject the font.
    for (uint32_t dvi : {0u, 0x12345678u, 0x9abcdef0u}) {
        usebytes(pxlwrite({wide40()}, o), dvi);
        std::string err = stderrof([&] { EXPECT_EQ(readpxl(rd), 0); });
        std::string want =
            shown("readpxl():  font [" + std::string(font->filename) +
                  "] has checksum = 10#0305419896 [16#12345678] [8#02215053170] different from "
                  "DVI checksum = 10#2596069104 [16#9abcdef0] [8#23257157360].  TeX preloaded .fmt "
                  "file is probably out-of-date with respect to new fonts.");
        EXPECT_EQ(err, dvi == 0x9abcdef0u ? want : "") << dvi;
    }
}

TEST_P(pxl_test, DamagedFiles) {
    std::string good = pxlwrite({wide40()}, {});
    std::string negdir = good;
    // The directory pointer is the fourth of the trailer's five words, hence 8 bytes before the
    // end.
    negdir.replace(good.size() - 8, 4, be(-1, 4));
    // These 16 bytes are fewer than the 20 of a trailer, so there is no trailer to seek back to.
    usebytes(be(1001, 4) + std::string(12, '\0'));
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(readpxl(rd), -1); }),
              shown("readpxl():  " + seekword() + " failed--PXL font file may be empty"));
    usebytes(negdir);
    EXPECT_EQ(
        stderrof([&] { EXPECT_EQ(readpxl(rd), -1); }),
        shown("readpxl():  " + seekword() + " did not find PXL font file character directory"));
}

TEST_P(pxl_test, RasterPastTheEnd) {
    // A raster pointer beyond the file: a file stream reads past its end, a
    // memory copy (-a) cannot seek there.
    std::string b = pxlwrite({wide40()}, {});
    size_t entry = b.size() - 20 - 128 * 16 + 65 * 16;
    // The raster pointer follows four 2-byte fields of the entry. Word 5000 is byte 20000, in a
    // file of about 2 KB. readpxl still succeeds, and the error shows when the character is drawn.
    b.replace(entry + 8, 4, be(5000, 4));
    usebytes(b);
    ASSERT_EQ(readpxl(rd), 0);
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpxl(rd, 65, catchrow), -1); }),
              shown("charpxl():  Bad PXL font file--fewer bits than required"));
    EXPECT_TRUE(caught.order.empty());
    usemem(b);
    ASSERT_EQ(readpxl(rd), 0);
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpxl(rd, 65, catchrow), -1); }),
              shown("charpxl():  " + seekword() + " failure for PXL font file character raster"));
}

TEST_P(pxl_test, TooWideForTheRowBuffer) {
    // 2016 pixels fill 63 words; one more pixel needs (2017 + 31) / 32 = 64. The width must be
    // refused before the first row is handed over.
    pxlglyph g{65, 2017, 1, 0, 0, 1 << 19, {std::vector<uint32_t>(64, 0xFFFFFFFFu)}};
    usebytes(pxlwrite({g}, {}));
    ASSERT_EQ(readpxl(rd), 0);
    EXPECT_EQ(
        stderrof([&] { EXPECT_EQ(charpxl(rd, 65, catchrow), -1); }),
        shown("charpxl():  PXL font file character 65 is 2017 pixels wide, more than my 2016"));
    EXPECT_TRUE(caught.order.empty());
}

READERRECORDS(pxl_test);

}   // namespace
