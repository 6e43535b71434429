// The loading step: a font file told by its first bytes, its reader run, and
// the run stopped for anything that is none of GF, PK and PXL.
#include <gtest/gtest.h>

#include "core/fonts/fontentry.h"
#include "core/fonts/gf.h"
#include "core/fonts/pk.h"
#include "core/fonts/pxl.h"
#include "core/fonts/reldfont.h"
#include "tests/fontfiles/fontbytes.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/fontfiles/pxlwrite.h"
#include "tests/support/faultof.h"

namespace {

using reldfont_test = fontfile_test;

// The three files hold the same character, a solid block 3 pixels wide and 2 high at code 65, so
// one set of expectations serves every format.
TEST_P(reldfont_test, FormatByFirstBytes) {
    gffile gf;
    gf.glyphs.push_back({65, 0, 2, 0, 1, bytes({0, 3, 74, 3, 69})});
    pkfile pk;
    pk.glyphs.push_back({65, 14, false, 3, 2, 0, 1, bytes({0xFC})});
    std::string pxl = pxlwrite({{65, 3, 2, 0, 1, 1 << 19, {{0xE0000000u}, {0xE0000000u}}}}, {});
    struct {
        const char* what;
        std::string file;
        fontformat format;
        charloader fn;
    } cases[] = {
        {"247 89: PK", pk.build(), fontformat::pk, charpk},
        {"247 131: GF", gf.build(), fontformat::gf, chargf},
        {"0 0 3 233: PXL", pxl, fontformat::pxl, charpxl},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.what);
        usebytes(t.file);
        // Cleared so that the format checked below must come from this load and not from the case
        // before.
        font->format = fontformat::none;
        EXPECT_EQ(stderrof([this] { EXPECT_EQ(reldfont(font), 0); }), "");
        EXPECT_EQ(font->format, t.format);
        EXPECT_EQ(font->charfn, t.fn);
        // The directory was read: the character has its size.
        EXPECT_EQ(font->ch[65].wp, 3);
        EXPECT_EQ(font->ch[65].hp, 2);
        ASSERT_EQ(font->charfn(rd, 65, catchrow), 0);
        EXPECT_EQ(art(3, 2), (std::vector<std::string>{"***", "***"}));
    }
}

TEST_P(reldfont_test, FontWithoutFileStaysBlank) {
    usebytes("");
    // Closing the stream and clearing both pointers leaves a font whose file was not found. That
    // is no error for reldfont, but charfn stays null, so it must be tested before a character is
    // drawn through it.
    std::fclose(ft.fontfp);
    ft.fontfp = font->fontstrm = nullptr;
    EXPECT_EQ(stderrof([this] { EXPECT_EQ(reldfont(font), 0); }), "");
    EXPECT_EQ(font->charfn, nullptr);
    EXPECT_EQ(font->ch[65].fontpos, -1);
}

using reldfont_fault = fontfile_test;

TEST_P(reldfont_fault, AnythingElseStopsTheRun) {
    // Near misses of the accepted beginnings: 90 in place of PK's 89, identification 3 * 256 + 234
    // = 1002 in place of 1001, a GF second byte without its first, and a file with no bytes at
    // all.
    const std::string files[] = {bytes({247, 90, 0, 0}), bytes({0, 0, 3, 234}), bytes({131}), ""};
    for (const std::string& b : files) {
        usebytes(b);
        std::string name = font->filename;
        fault e = faultof([this] { reldfont(font); });
        EXPECT_EQ(e.why(),
                  "reldfont():  Font file [" + name + "] is not a valid GF, PK, or PXL file");
        EXPECT_EQ(e.status, 1);
    }
}

TEST_P(reldfont_fault, ReaderFailureStopsTheRun) {
    // Two bytes are enough to be taken for GF, but the GF reader then fails. It prints its own
    // message first, and reldfont ends the run with the same fault as for an unknown format.
    usebytes(bytes({247, 131}));
    std::string name = font->filename;
    fault e;
    // The fault is caught inside stderrof, so the reader's message can still be collected; e is
    // declared outside to outlive the capture.
    std::string err = stderrof([&] { e = faultof([this] { reldfont(font); }); });
    EXPECT_NE(err.find("failed--GF font file may be empty\r\n"), std::string::npos) << err;
    EXPECT_EQ(e.why(), "reldfont():  Font file [" + name + "] is not a valid GF, PK, or PXL file");
    EXPECT_EQ(e.status, 1);
}

READERRECORDS(reldfont_test);
READERRECORDS(reldfont_fault);

}   // namespace
