// What differs between the builds in the open-file slots: their number
// (3, 5, 15) and whether -a reads font files whole (tshdrv, epsdrv).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/front/switches.h"
#include "tests/fonts/fontfixture.h"

namespace {

// Opens one font more than the record has slots and watches which file gives way, then reads a
// font file back with -a's setting on. Open descriptors are counted as well as sl.nopen, so a
// stream dropped without being closed would show.
class Slots : public fontstate_each {
protected:
    std::string dpidir() { return std::to_string(bc.basemag == 833 ? 167 : bc.basemag / 5) + "/"; }
};

TEST_P(Slots, EveryBuildKeepsItsNumberOfFilesOpen) {
    // Descriptors open before the test are counted out of every later figure.
    int before = openfds();
    std::vector<font_entry*> fonts;
    for (int i = 0; i <= bc.maxopen; ++i) {
        std::string name = "f" + std::to_string(i);
        putfont(dpidir() + name + ".pk", name);
        fonts.push_back(addfont(name, bc.basemag));
    }
    for (int i = 0; i < bc.maxopen; ++i) usefont(fonts[i]);
    EXPECT_EQ(sl.nopen, bc.maxopen);
    EXPECT_EQ(openfds(), before + bc.maxopen);
    usefont(fonts.back());   // all counts 1: slot 1 goes
    EXPECT_EQ(sl.nopen, bc.maxopen);
    EXPECT_EQ(fonts[0]->fontstrm, nullptr);
    EXPECT_EQ(sl.fontfiles[1].stream, fonts.back()->fontstrm);
    EXPECT_EQ(openfds(), before + bc.maxopen);
    closefonts();
    EXPECT_EQ(openfds(), before);
}

TEST_P(Slots, WholeFileReadingOnlyWhereTheBuildHasIt) {
    std::string bytes;
    // 3000 is the 0xbb8 looked for below; multiplying by 13 runs through all 256 byte values, zero
    // and line ends included.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 13);
    putfont(dpidir() + "fa.pk", bytes);
    font_entry* f = addfont("fa", bc.basemag);
    sw.wholefile = true;
    sw.debug = 0x40;
    std::string err = stderrof([&] { usefont(f); });
    ASSERT_NE(ft.fontfp, nullptr);
    EXPECT_EQ(err.find("buffer length 0xbb8\t") != std::string::npos, bc.wholefileok) << err;
    if (!bc.wholefileok) {
        EXPECT_EQ(err, "");
    }
    // One byte of extra room lets a stream that is too long show up as 3001 bytes.
    std::string got(bytes.size() + 1, '\0');
    got.resize(std::fread(&got[0], 1, got.size(), ft.fontfp));
    EXPECT_EQ(got, bytes);
}

EACHRECORD(Slots);

}   // namespace
