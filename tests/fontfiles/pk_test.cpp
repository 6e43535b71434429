// PK reader: packet headers into the character records, run-length and
// bitmap rasters into rows, every message of readpk and charpk.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/pk.h"
#include "core/fonts/raster.h"
#include "core/fonts/reldfont.h"
#include "tests/fontfiles/fontbytes.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/support/faultof.h"

namespace {

using pk_test = fontfile_test;

// One glyph and what charpk makes of it. dynf 14 marks a bitmap; for lower values the raster is
// nybbles of run lengths and black gives the colour of the first run. order is kept beside rows
// because a row never stored and a white row look the same in the drawing.
struct rastercase {
    const char* what;
    int dynf;
    bool black;
    int w, h;
    std::string raster;
    std::vector<std::string> rows;   // the character as drawn
    std::vector<int> order;          // indices in the order stored
    int result;
    std::string message;   // the warning, empty: none
};

// readpk must come first, as it fills the record with the box and the file position from which
// charpk decodes.
TEST_P(pk_test, RastersDecodeToRows) {
    // In the "e2 44" case nybble e with 2 asks for two copies of the current row, the run of 4
    // fills row 0, copies go to rows 1 and 2, and the white 4 fills row 3. Runs may pass the end
    // of a row: "4 1 3 1" at width 3 is one white row, then ".*.", then "..*". Surplus after the
    // last row is accepted when it is whole rows (9 pixels for a box of 6) and refused when it
    // ends inside one (7).
    const rastercase cases[] = {
        {"bitmap of width 3 runs on across bytes",
         14,
         false,
         3,
         3,
         bytes({0xAB, 0x80}),
         {"*.*", ".*.", "***"},
         {0, 1, 2},
         0,
         ""},
        {"repeat count 2 stores the row three times",
         5,
         true,
         4,
         4,
         nybbles("e2 44"),
         {"****", "****", "****", "...."},
         {0, 1, 2, 3},
         0,
         ""},
        {"repeat 1 by nybble 15",
         5,
         false,
         3,
         3,
         nybbles("1 f 1 1 1 2"),
         {".*.", ".*.", "*.."},
         {0, 1, 2},
         0,
         ""},
        {"runs ending exactly at the last row",
         13,
         true,
         3,
         2,
         nybbles("6"),
         {"***", "***"},
         {0, 1},
         0,
         ""},
        {"white run across rows",
         13,
         false,
         3,
         3,
         nybbles("4 1 3 1"),
         {"...", ".*.", "..*"},
         {0, 1, 2},
         0,
         ""},
        {"surplus of whole rows past the last is dropped",
         13,
         true,
         3,
         2,
         nybbles("9"),
         {"***", "***"},
         {0, 1},
         0,
         ""},
        {"repeat count past the last row stores nothing below it",
         5,
         true,
         2,
         2,
         nybbles("e5 2"),
         {"**", "**"},
         {0, 1},
         0,
         ""},
        {"run ending inside a row after the last",
         13,
         true,
         3,
         2,
         nybbles("7"),
         {"***", "***"},
         {0, 1},
         -1,
         "charpk():  Bad PK font file--more bits than required"},
        {"a long-form run: one zero, then 0x16",
         13,
         true,
         20,
         1,
         nybbles("016"),
         {"********************"},
         {0},
         0,
         ""},
        {"two zeros, then 0x100: 256 - 15 + 13",
         13,
         false,
         255,
         1,
         nybbles("00 100 1"),
         {std::string(254, '.') + "*"},
         {0},
         0,
         ""},
    };
    for (const rastercase& t : cases) {
        SCOPED_TRACE(t.what);
        pkfile f;
        f.glyphs.push_back({65, t.dynf, t.black, t.w, t.h, 0, 0, t.raster});
        usebytes(f.build());
        ASSERT_EQ(readpk(rd), 0);
        clearcaught();
        int r = 0;
        std::string err = stderrof([&] { r = charpk(rd, 65, catchrow); });
        EXPECT_EQ(r, t.result);
        EXPECT_EQ(err, t.message.empty() ? "" : shown(t.message));
        // Compared for failing cases too: rows completed before the surplus was noticed stay
        // stored.
        EXPECT_EQ(art(t.w, t.h), t.rows);
        // The exact list of indices also rules out rows stored twice or below the box.
        EXPECT_EQ(caught.order, t.order);
    }
}

// A raster cut short by the end of the file: the rows complete before it are
// kept, and the character is reported.
TEST_P(pk_test, FileEndingInsideTheRaster) {
    // The byte 0x44 gives four black and four white pixels, so rows 0 and 1 are complete and row 2
    // is missing. 0xF0 completes row 0 only.
    struct {
        const char* what;
        int dynf;
        int w, h;
        std::string raster;
        std::vector<std::string> rows;
    } cases[] = {
        {"runs", 13, 4, 3, nybbles("4 4"), {"****", "....", "...."}},
        {"bitmap", 14, 8, 3, bytes({0xF0}), {"****....", "........", "........"}},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.what);
        pkfile f;
        f.glyphs.push_back({65, t.dynf, true, t.w, t.h, 0, 0, t.raster});
        std::string b = f.build();
        usebytes(b);
        ASSERT_EQ(readpk(rd), 0);
        // The cut comes after readpk because a file without post ends the run there. The records,
        // and so the position of the packet, stay those of the full file.
        swapbytes(b.substr(0, b.size() - 4));   // the same file without post
        clearcaught();
        int r = 0;
        std::string err = stderrof([&] { r = charpk(rd, 65, catchrow); });
        EXPECT_EQ(r, -1);
        EXPECT_EQ(err, shown("charpk():  Bad PK font file--fewer bits than required"));
        EXPECT_EQ(art(t.w, t.h), t.rows);
    }
}

// dyn_f 5: two-nybble numbers 6 to 133. White 26, black 40, white 34 in a
// row of 100: bits 5 to 0 of word 0, all of word 1, bits 31 and 30 of word 2.
TEST_P(pk_test, RunAcrossWordsSetsWholeWords) {
    pkfile f;
    // With dyn_f 5 a first nybble i of 6 or more takes a second one, j, for (i - 6) * 16 + j + 6:
    // 74 is 26, 82 is 40 and 7c is 34, together the 100 pixels of the row.
    f.glyphs.push_back({7, 5, false, 100, 1, 0, 0, nybbles("74 82 7c")});
    usebytes(f.build());
    ASSERT_EQ(readpk(rd), 0);
    EXPECT_EQ(charpk(rd, 7, catchrow), 0);
    ASSERT_EQ(caught.rows.count(0), 1u);
    // A row of 100 pixels takes four words of 32 bits, and the bits after the last pixel must be
    // 0.
    EXPECT_EQ(caught.rows[0], (std::vector<uint32_t>{0x3Fu, 0xFFFFFFFFu, 0xC0000000u, 0u}));
}

// One packet of each header form: 0 is the short one with single-byte sizes, 4 the extended one
// with two-byte sizes, 7 the long one with four-byte fields.
TEST_P(pk_test, PacketFormsFillTheRecords) {
    pkfile f;
    f.glyphs.push_back({1, 14, false, 2, 1, -3, 5, bytes({0xC0}), 0, 0x0C0000, 12});
    // 300 pixels in one row need 38 bytes of bitmap, as 300 / 8 is 37.5.
    f.glyphs.push_back(
        {2, 14, false, 300, 1, -300, 260, std::string(38, '\x55'), 4, 0x100000, 310});
    // The raster is empty although the box is 70000 by 2. readpk accepts this because it reads
    // headers and does not decode.
    f.glyphs.push_back({3, 14, false, 70000, 2, -70000, 65537, "", 7, -0x080000, -4});
    // A scaled size one unit above 2^21 leaves fractions to truncate.
    usebytes(f.build(), 0, (2 << 20) + 1);
    ASSERT_EQ(readpk(rd), 0);
    const char_entry& a = font->ch[1];
    EXPECT_EQ(a.wp, 2);
    EXPECT_EQ(a.hp, 1);
    EXPECT_EQ(a.xoffp, -3);
    EXPECT_EQ(a.yoffp, 5);
    EXPECT_EQ(a.tfmw, 0x0C0000 * 2);   // + 0.75 dropped
    EXPECT_EQ(a.dx, 12 << 16);
    EXPECT_EQ(a.dxp, 12);
    EXPECT_EQ(a.fontpos, 3 + 4 + 16);   // after pre, id, k, comment, ds, cs, hppp, vppp
    const char_entry& b = font->ch[2];
    EXPECT_EQ(b.wp, 300);
    EXPECT_EQ(b.xoffp, -300);
    EXPECT_EQ(b.yoffp, 260);
    EXPECT_EQ(b.dxp, 310);
    EXPECT_EQ(b.tfmw, (2 << 20) + 1);
    // The long form's 32-bit sizes are cut to their low 16 bits.
    const char_entry& c = font->ch[3];
    // 70000 - 65536 leaves 4464 and -70000 leaves -4464, while the vertical offset 65537 leaves 1.
    EXPECT_EQ(c.wp, static_cast<int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(c.xoffp, static_cast<int16_t>(-70000 & 0xFFFF));
    EXPECT_EQ(c.yoffp, 1);
    EXPECT_EQ(c.tfmw, -0x080000 * 2);   // -2^20 - 0.5 truncated toward zero
    EXPECT_EQ(c.dx, -4 * 65536);
    EXPECT_EQ(c.dxp, -3);   // -4 + 0.5 truncated toward zero
    // A code without a packet is marked by file position -1.
    EXPECT_EQ(font->ch[0].fontpos, -1);
    EXPECT_EQ(font->hppp, 151076);
    EXPECT_EQ(font->filemag, 833);
}

// The commands between packets must be stepped over by their own lengths, or their data would be
// taken for flag bytes.
TEST_P(pk_test, SpecialsBetweenPacketsAreSkipped) {
    pkfile f;
    f.glyphs.push_back({1, 14, false, 1, 1, 0, 0, bytes({0x80})});
    std::string b = f.build();
    // xxx1 "hi", yyy, no_op before the first packet.
    std::string specials = bytes({240, 2}) + "hi" + bytes({244, 1, 2, 3, 4, 246});
    // 3 + 4 + 16 = 23 is where the first packet starts: three bytes of pre, id and comment length,
    // four of comment, four fields of four bytes.
    b.insert(3 + 4 + 16, specials);
    usebytes(b);
    ASSERT_EQ(readpk(rd), 0);
    // The specials are 10 bytes long, so the record must hold 33, the packet itself and not the
    // specials before it.
    EXPECT_EQ(font->ch[1].fontpos, 3 + 4 + 16 + static_cast<int>(specials.size()));
    EXPECT_EQ(charpk(rd, 1, catchrow), 0);
    EXPECT_EQ(art(1, 1), std::vector<std::string>{"*"});
}

// A second packet of the same code replaces the whole record. Both the width 2 and the drawing
// ".*", from the bits 01 of 0x40, belong to the later packet.
TEST_P(pk_test, LaterPacketOfACodeWins) {
    pkfile f;
    f.glyphs.push_back({9, 14, false, 1, 1, 0, 0, bytes({0x80})});
    f.glyphs.push_back({9, 14, false, 2, 1, 0, 0, bytes({0x40})});
    usebytes(f.build());
    ASSERT_EQ(readpk(rd), 0);
    EXPECT_EQ(font->ch[9].wp, 2);
    EXPECT_EQ(charpk(rd, 9, catchrow), 0);
    EXPECT_EQ(art(2, 1), std::vector<std::string>{".*"});
}

// A checksum of 0 on either side means none was given, and nothing is compared. The last two cases
// differ in the comment alone: one that merely contains "rendered at" does not silence the
// warning.
TEST_P(pk_test, ChecksumsCompareOnlyWhenBothAreGiven) {
    struct {
        uint32_t dvi, file;
        bool warn;
        const char* comment;
    } cases[] = {{0, 0x12345678, false, "test"},
                 {0x9abcdef0, 0, false, "test"},
                 {0x12345678, 0x12345678, false, "test"},
                 {0x9abcdef0, 0x12345678, true, "test"},
                 // ps2pk's checksum is its own, never the TFM file's.
                 {0x9abcdef0, 0x12345678, false, "lmr10 rendered at 10.000000 points"},
                 {0x9abcdef0, 0x12345678, true, "METAFONT output rendered at 10 points, or not"}};
    for (auto& t : cases) {
        pkfile f;
        f.checksum = t.file;
        f.comment = t.comment;
        usebytes(f.build(), t.dvi);
        std::string err = stderrof([&] { EXPECT_EQ(readpk(rd), 0); });
        // The numbers can be fixed because both cases that warn use the same pair of checksums.
        std::string want =
            "readpk():  font [" + std::string(font->filename) +
            "] has checksum = 10#0305419896 [16#12345678] [8#02215053170] different from DVI "
            "checksum = 10#2596069104 [16#9abcdef0] [8#23257157360].  TeX preloaded .fmt file is "
            "probably out-of-date with respect to new fonts.";
        EXPECT_EQ(err, t.warn ? shown(want) : "") << t.dvi << " " << t.file;
    }
}

// All these files make readpk return -1 with a message instead of ending the run; the caller
// decides what follows.
TEST_P(pk_test, BadPreambleAndPacketsAreRefused) {
    pkfile good;
    good.glyphs.push_back({1, 14, false, 1, 1, 0, 0, bytes({0x80})});
    std::string base = good.build();
    std::string nopre = base, noid = base;
    nopre[0] = 'x';
    noid[1] = 88;
    pkfile big;
    // Code 300 fits only the long form, whose code field is four bytes wide; the other forms hold
    // one byte.
    big.glyphs.push_back({300, 14, false, 1, 1, 0, 0, bytes({0x80}), 7});
    pkfile neg;
    neg.glyphs.push_back({5, 14, false, 1, 1, 0, 0, bytes({0x80}), 7});
    std::string negpl = neg.build();
    // The first packet starts at 23, and in the long form the four bytes after its flag are the
    // packet length.
    negpl.replace(3 + 4 + 16 + 1, 4, be(-40, 4));
    // The file ends after a long-form flag byte: its code reads as all ones.
    pkfile cut = good;
    // Without post the added byte directly follows the last packet, where the reader expects a
    // flag or a command. 0xE7 is dyn_f 14 with form 7.
    cut.post = false;
    std::string cutlong = cut.build() + bytes({0xE7});
    struct {
        const char* what;
        std::string file;
        std::string message;
    } cases[] = {
        {"no pre", nopre, "readpk():  PK font file does not start with PRE byte"},
        {"no id", noid, "readpk():  PK font file PRE byte not followed by ID byte"},
        {"long-form code 300", big.build(),
         "readpk():  PK font file character number is too big for me"},
        {"negative packet length", negpl, "readpk():  PK font file has garbled packet length"},
        {"end of file in a long-form header", cutlong,
         "readpk():  PK font file character number is too big for me"},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.what);
        usebytes(t.file);
        int r = 0;
        std::string err = stderrof([&] { r = readpk(rd); });
        EXPECT_EQ(r, -1);
        EXPECT_EQ(err, shown(t.message));
    }
}

// Three ways for charpk to return without storing a row: a character too wide, an empty one and an
// absent one.
TEST_P(pk_test, CharpkRefusals) {
    pkfile f;
    // 2100 pixels need 263 bytes. readpk takes the packet, and only charpk refuses it, so a
    // character too wide does no harm until it is asked for.
    f.glyphs.push_back({1, 14, false, 2100, 1, 0, 0, std::string(263, '\xff'), 4});
    f.glyphs.push_back({2, 14, false, 0, 5, 0, 0, ""});
    usebytes(f.build());
    ASSERT_EQ(readpk(rd), 0);
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpk(rd, 1, catchrow), -1); }),
              shown("charpk():  PK font file character 1 is 2100 pixels wide, more than my 2016"));
    // An empty character is never read; an absent one is reported.
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpk(rd, 2, catchrow), 0); }), "");
    // An absent character has an empty box, which would return 0 like code 2. A box of one pixel
    // takes the call past that test to the missing file position.
    font->ch[3].wp = font->ch[3].hp = 1;
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpk(rd, 3, catchrow), -1); }),
              shown("charpk():  Requested character not found in PK font file"));
    EXPECT_TRUE(caught.order.empty());
}

// Seeks that fail: a memory stream (the whole-file copy of -a) cannot seek
// past its end.
TEST_P(pk_test, SeeksPastTheEndOfAMemoryCopy) {
    std::string seek = std::strcmp(bc.progkind, "eps") == 0 ? "fseek()" : "FSEEK()";
    // The comment length says 200 but 13 bytes follow, so the seek over the comment leaves the
    // memory stream.
    usemem(bytes({247, 89, 200}) + "short comment");
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(readpk(rd), -1); }),
              shown("readpk():  PK font file has garbled comment string"));
    pkfile f;
    f.glyphs.push_back({65, 13, true, 3, 2, 0, 0, nybbles("6")});
    std::string b = f.build();
    usebytes(b);
    ASSERT_EQ(readpk(rd), 0);
    // readpk needs the whole file to record the packet, so the cut copy is put in its place
    // afterwards. The raster would start behind the rest of the header, past the new end.
    swapmem(b.substr(0, font->ch[65].fontpos + 2));   // the packet cut after its flag and pl
    EXPECT_EQ(stderrof([&] { EXPECT_EQ(charpk(rd, 65, catchrow), -1); }),
              shown("charpk():  " + seek + " failure for PK font file character raster"));
    EXPECT_TRUE(caught.order.empty());
}

// Nybbles and packed numbers straight from the stream.
TEST_P(pk_test, PackedNumbers) {
    // value is the run that pknum returns. Repeat counts do not come back as a value but are left
    // in the state for the row being built.
    struct {
        int dynf;
        std::string hex;
        int32_t value, repeat;
    } cases[] = {
        {13, "d", 13, 0},                            // one nybble up to dyn_f
        {5, "74", 26, 0},                            // two nybbles
        {5, "dc", 130, 0},      {5, "df", 133, 0},   // the largest two-nybble number
        {13, "0 10", 14, 0},                         // the smallest long-form number: j = 0x10
        {10, "e3 5", 5, 3},                          // repeat count 3, then the run
        {10, "f 7", 7, 1},                           // repeat once
        {10, "e e2 3 4", 4, 3},   // a prefix inside a repeat count: its last number counts
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.hex);
        // The zero bytes keep the end of the file away from the number being read.
        usebytes(nybbles(t.hex) + std::string(4, '\0'));
        // A fresh state for each case, since it holds the place inside the current byte and the
        // repeat count of the last number.
        pkstate ps;
        ps.dynf = t.dynf;
        EXPECT_EQ(pknum(rd, ps), t.value);
        EXPECT_EQ(ps.repeatcount, t.repeat);
    }
}

// A file of repeat prefixes to its end neither recurses nor hangs.
TEST_P(pk_test, PrefixesToEndOfFileEnd) {
    // 200000 bytes are 400000 prefixes in a row, enough to exhaust the stack if each one took a
    // call of its own. At the end of the file the number comes out as 0.
    usebytes(std::string(200000, '\xee'));
    pkstate ps;
    ps.dynf = 10;
    EXPECT_EQ(pknum(rd, ps), 0);
    usebytes(std::string(1000, '\xff'));
    // The old state belongs to the file before. dynf is reset with it, which does not matter here:
    // nybble 15 means repeat once for any dyn_f.
    ps = pkstate{};
    EXPECT_EQ(pknum(rd, ps), 0);
}

// Bits come from the top of the byte down and nybbles high half first: 0xA5 reads as 10100101,
// 0x3C as 3 and then 12.
TEST_P(pk_test, BitsAndNybblesInOrder) {
    usebytes(bytes({0xA5, 0x3C}));
    pkstate ps;
    std::string bits;
    for (int k = 0; k < 8; ++k) bits += getbit(rd, ps) ? '1' : '0';
    EXPECT_EQ(bits, "10100101");
    // Drops what is left of the first byte, so that the nybbles start with the high half of the
    // next one.
    ps.bitnyb = 0;
    EXPECT_EQ(getnyb(rd, ps), 3);
    EXPECT_EQ(getnyb(rd, ps), 12);
}

using pk_fault = fontfile_test;

// readpk goes from packet to packet until it meets post. When the file ends first, the run stops
// with status 1 instead of a return of -1.
TEST_P(pk_fault, FileWithoutPostStopsTheRun) {
    pkfile f;
    f.post = false;
    f.glyphs.push_back({1, 14, false, 1, 1, 0, 0, bytes({0x80})});
    usebytes(f.build());
    std::string name = font->filename;
    fault e = faultof([this] { readpk(rd); });
    EXPECT_EQ(e.why(), "skpkspec():  Bad PK font file [" + name + "]");
    EXPECT_EQ(e.status, 1);
}

// The same kind of file that readpk alone refuses with -1 ends the run when it is loaded through
// reldfont, which adds its own message after the reader's.
TEST_P(pk_fault, LongFormCode300StopsTheRunThroughReldfont) {
    pkfile f;
    f.glyphs.push_back({300, 14, false, 1, 1, 0, 0, bytes({0x80}), 7});
    usebytes(f.build());
    std::string name = font->filename;
    fault e;
    // faultof is the inner call, so the fault is caught before stderrof fetches the text; a fault
    // passing through stderrof would leave the capture open.
    std::string err = stderrof([&] { e = faultof([this] { reldfont(font); }); });
    // Searched for rather than compared, so other output around the reader's message does not
    // matter.
    EXPECT_NE(err.find("readpk():  PK font file character number is too big for me\r\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(e.why(), "reldfont():  Font file [" + name + "] is not a valid GF, PK, or PXL file");
    EXPECT_EQ(e.status, 1);
}

// Both suites run as tsh and as eps, which matters where a message names the seek call.
READERRECORDS(pk_test);
READERRECORDS(pk_fault);

}   // namespace
