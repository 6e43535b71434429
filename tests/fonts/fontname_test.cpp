// Font names from a DVI file that could lead out of the font directory are
// never looked up: the font is missing, with a warning naming it.
#include <gtest/gtest.h>

#include <string>

#include "core/fonts/fontentry.h"
#include "core/fonts/fontname.h"
#include "core/fonts/openfont.h"
#include "core/front/switches.h"
#include "tests/fonts/fontfixture.h"
#include "tests/support/runprog.h"

namespace {

TEST(ValidFontName, PlainNamesOnly) {
    struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"cmr10", true},
        {"cmr10.1200", true},
        {"a..b", true},
        {"..x", true},
        {"x..", true},
        {"lcircle1", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"../../x/stolen", false},
        {"x/..", false},
        {"sub/cmr10", false},
        {"/etc/cmr10", false},
        {"sub\\cmr10", false},
        {"..\\cmr10", false},
        {"\\", false},
        {"c:\\f\\cmr10", false},
    };
    for (auto& c : cases) EXPECT_EQ(validfontname(c.name), c.ok) << "[" << c.name << "]";
}

class FontName : public fontstate_test {};

TEST_F(FontName, NameLeavingTheFontDirectoryIsNotOpened) {
    // The file the name leads to exists: it must still not be read.
    putfont("up/stolen.pk", "secret");
    putfont("167/cmr10.pk", "font");
    struct {
        const char* name;
        int area;
    } cases[] = {
        {"../up/stolen", 0},   // <fontdir>167\../up/stolen.pk
        {"..\\up\\stolen", 0},
        {"../fonts/up/stolen", 9},   // an area: relative to the current directory
    };
    for (auto& c : cases) {
        font_entry* f = addfont(c.name, 833, c.area);
        sw.debug = 0x18;   // any open attempt would be traced
        std::string err = stderrof([&] { usefont(f); });
        EXPECT_EQ(ft.fontfp, nullptr) << c.name;
        EXPECT_EQ(f->fontstrm, nullptr) << c.name;
        EXPECT_EQ(err, std::string("\r\nopenfont():  Font name [") + c.name +
                           "] holds a directory or \"..\"--not looked up\r\n"
                           "\r\nFont file [" +
                           c.name +
                           " [mag 833]] could not be opened; 0 font files are open\r\n"
                           "Proceeding with zero size characters for this font\r\n");
    }
    // A plain name beside them still opens.
    font_entry* g = addfont("cmr10", 833);
    sw.debug = 0;
    EXPECT_EQ(stderrof([&] { usefont(g); }), "");
    EXPECT_NE(ft.fontfp, nullptr);
}

}   // namespace
