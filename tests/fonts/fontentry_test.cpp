// Font definitions into the font table, built for each program: the
// magnification at which a font is looked for depends on the base of the build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontdef.h"
#include "core/fonts/fontentry.h"
#include "core/front/switches.h"
#include "core/render/pagestate.h"
#include "core/render/setchar.h"
#include "tests/fonts/fontfixture.h"

namespace {

// The result indexes the expected values of each build; a progkind other than tsh and eps counts
// as necdrv.
int prog() {   // 0 tshdrv, 1 epsdrv, 2 necdrv
    return std::strcmp(bc.progkind, "tsh") == 0 ? 0 : std::strcmp(bc.progkind, "eps") == 0 ? 1 : 2;
}

// define writes a definition to a temporary DVI stream and lets readfont read it, leaving the
// messages in err and the returned entry in defined. Fonts pile up in the table over several
// calls, with the newest at ft.fonthead.
class FontDef : public fontstate_each {
protected:
    void TearDown() override {
        fontstate_test::TearDown();
        if (dv.dvistream) std::fclose(dv.dvistream);
        dv.dvistream = nullptr;
    }
    // The DVI stream holds one font definition after its number, then "END".
    void define(int32_t k, uint32_t c, int32_t s, int32_t d, const std::string& area,
                const std::string& name) {
        std::string b;
        // Writes the low n bytes of v with the highest first, the order of numbers in a DVI file:
        // 786432 in 4 bytes becomes 00 0C 00 00. Area and name have one-byte lengths, so each can
        // hold at most 255 characters.
        auto put = [&](uint64_t v, int n) {
            for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        put(c, 4);
        put(static_cast<uint32_t>(s), 4);
        put(static_cast<uint32_t>(d), 4);
        put(area.size(), 1);
        put(name.size(), 1);
        b += area + name + "END";
        if (dv.dvistream) std::fclose(dv.dvistream);
        dv.dvistream = std::tmpfile();
        std::fwrite(b.data(), 1, b.size(), dv.dvistream);
        // The stream stands at its end after the writing; without this readfont would find
        // nothing.
        std::rewind(dv.dvistream);
        err = stderrof([&] { defined = readfont(k); });
    }
    // Reads on from where readfont stopped. "END" shows that it took exactly the bytes of the
    // definition, neither more nor fewer.
    std::string rest() {
        char buf[8] = {};
        size_t n = std::fread(buf, 1, 7, dv.dvistream);
        return std::string(buf, n);
    }
    std::string err;
    font_entry* defined = nullptr;   // what readfont gave back
};

// An enlargement of 1.2 must lead to the same font whether it comes from the scaled size, the
// document's magnification or the user's: for epsdrv, 1200 * 1.2 = 1440 each time.
TEST_P(FontDef, MagnificationOfEachBuild) {
    struct {
        int32_t s, d;
        uint32_t dvimag;
        int usermag;       // 0: the build's base
        int32_t want[3];   // tshdrv, epsdrv, necdrv
    } cases[] = {
        {655360, 655360, 1000, 0, {833, 1200, 1800}},     // design size
        {786432, 655360, 1000, 0, {1000, 1440, 2160}},    // s = 1.2 d
        {655360, 655360, 1200, 0, {1000, 1440, 2160}},    // magnified document
        {1310720, 655360, 1000, 0, {1643, 2366, 3549}},   // 2.0: nearest member 1.972
        {327680, 655360, 1000, 0, {416, 600, 900}},       // 0.5
        {655360, 655360, 1000, 1, {1000, 1440, 2160}},    // -m1
        {655360, 0, 1000, 0, {5373, 7740, 11610}},        // no design size: top of the family
    };
    int32_t magstep1[3] = {1000, 1440, 2160};
    for (auto& c : cases) {
        // The user's magnification takes the place of the build's base and is not multiplied by
        // it.
        sw.usermag = c.usermag ? magstep1[prog()] : bc.basemag;
        dv.dvimag = c.dvimag;
        EXPECT_EQ(fontmagof(c.s, c.d), c.want[prog()]) << c.s << "/" << c.d << " mag " << c.dvimag;
    }
}

TEST_P(FontDef, FieldsOfTheDefinition) {
    define(7, 0x4BF16079u, 786432, 655360, "", "cmr10");
    font_entry* f = ft.fonthead;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(defined, f);
    EXPECT_EQ(f->fontnum, 7);
    EXPECT_EQ(f->checksum, 0x4BF16079u);
    EXPECT_EQ(f->scaledsize, 786432);
    EXPECT_EQ(f->designsize, 655360);
    EXPECT_EQ(f->fontspace, 131072);
    const int32_t magstep1[3] = {1000, 1440, 2160};
    EXPECT_EQ(f->fontmag, magstep1[prog()]);
    EXPECT_STREQ(f->fontname, "cmr10");
    EXPECT_EQ(f->arealen, 0);
    EXPECT_EQ(f->namelen, 5);
    for (const char_entry& ce : f->ch) {
        EXPECT_EQ(ce.fontpos, -1);
        // The bitwise or is 0 only if all four fields are 0.
        EXPECT_EQ(ce.wp | ce.hp | ce.tfmw | ce.dxp, 0);
        EXPECT_EQ(ce.raster, nullptr);
    }
    EXPECT_EQ(rest(), "END");
    // No such file: the font stays, blank.
    EXPECT_NE(err.find("Font file [cmr10 [mag "), std::string::npos) << err;
    EXPECT_NE(err.find("Proceeding with zero size characters"), std::string::npos) << err;
}

// The division drops the fraction: 1000 / 6 gives 166 and 5 / 6 gives 0. It is done unsigned, so
// -6 counts as 4294967290 and gives 715827881.
TEST_P(FontDef, SpaceIsASixthOfTheSize) {
    struct {
        int32_t s, space;
    } cases[] = {{1000, 166}, {5, 0}, {6, 1}, {655360, 109226}, {-6, 715827881}};
    for (auto& c : cases) {
        define(1, 0, c.s, 655360, "", "cmr10");
        EXPECT_EQ(ft.fonthead->fontspace, c.space) << c.s;
    }
}

TEST_P(FontDef, AreaAndNameTogether) {
    // The separator belongs to the area, so the two parts are joined with nothing between them.
    // Both lengths are kept, which lets the bare name be found again inside fontname.
    define(1, 0, 655360, 655360, "fonts\\", "cmr10");
    EXPECT_STREQ(ft.fonthead->fontname, "fonts\\cmr10");
    EXPECT_EQ(ft.fonthead->arealen, 6);
    EXPECT_EQ(ft.fonthead->namelen, 5);
}

TEST_P(FontDef, NamesOf256CharactersFit) {
    std::string area(128, 'a'), name(128, 'n');
    define(1, 0, 655360, 655360, area, name);
    EXPECT_EQ(std::string(ft.fonthead->fontname), area + name);
    EXPECT_EQ(rest(), "END");
    // The missing font file is still reported in err, so the search is for readfont's own message
    // about the length.
    EXPECT_EQ(err.find("readfont()"), std::string::npos) << err;
}

// Of the 300 characters, fontname keeps the 200 of the area and the first 56 of the name. The
// other 44 must still be read from the stream, or they would be taken for DVI commands.
TEST_P(FontDef, LongerNamesAreCutButReadWhole) {
    std::string area(200, 'a'), name(100, 'n');
    define(1, 0, 655360, 655360, area, name);
    EXPECT_EQ(std::string(ft.fonthead->fontname), (area + name).substr(0, 256));
    EXPECT_EQ(rest(), "END");   // the DVI stream kept its place
    EXPECT_NE(err.find("\r\nreadfont():  Font name [" + area + name +
                       "] has 300 characters; only the first 256 are used\r\n"),
              std::string::npos)
        << err;
}

// The second definition of 3 adds an entry and leaves the first in place. Font 4 lies between
// them, so the lookup by number has to prefer the newer entry.
TEST_P(FontDef, NumberDefinedTwiceSelectsTheLaterDefinition) {
    define(3, 0, 655360, 655360, "", "cmr10");
    font_entry* first = ft.fonthead;
    define(4, 0, 655360, 655360, "", "cmbx10");
    define(3, 0, 655360, 655360, "", "cmti10");
    font_entry* later = ft.fonthead;
    ASSERT_NE(later, first);
    pg.font = nullptr;
    setfntnm(3);
    EXPECT_EQ(pg.font, later);
    EXPECT_STREQ(pg.font->fontname, "cmti10");
}

TEST_P(FontDef, ReleaseEmptiesTheTable) {
    define(1, 0, 655360, 655360, "", "cmr10");
    define(2, 0, 655360, 655360, "", "cmr12");
    // Stands for the raster of a loaded character. The entry owns it, so releasefonts has to free
    // it along with the entry.
    ft.fonthead->ch[65].raster = static_cast<uint32_t*>(std::calloc(4, 4));
    releasefonts();   // the sanitizer build reports anything left behind
    EXPECT_EQ(ft.fonthead, nullptr);
    EXPECT_EQ(ft.lastfont, nullptr);
}

EACHRECORD(FontDef);

}   // namespace
