// The open font-file slots of tshdrv (three slots) and its -a copies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "core/base/buildconst.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/front/switches.h"
#include "tests/fonts/fontfixture.h"
#include "tests/support/runprog.h"

namespace {

class OpenFont : public fontstate_test {
protected:
    // Fonts a, b, c, d at 167 dpi, each file holding its own name.
    void SetUp() override {
        fontstate_test::SetUp();
        ASSERT_EQ(bc.maxopen, 3);
        for (const char* n : {"fa", "fb", "fc", "fd"}) {
            putfont(std::string("167/") + n + ".pk", n);
        }
        d = addfont("fd", 833);
        c = addfont("fc", 833);
        b = addfont("fb", 833);
        a = addfont("fa", 833);
    }
    // What the current font file says, read from its start.
    std::string current() {
        if (!ft.fontfp) return "(none)";
        std::rewind(ft.fontfp);
        char buf[16] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, ft.fontfp);
        return std::string(buf, n);
    }
    std::string slots() {
        std::string s;
        for (int i = 1; i <= sl.nopen; ++i) {
            FILE* st = sl.fontfiles[i].stream;
            const char* who = "?";
            for (font_entry* f = ft.fonthead; f; f = f->next)
                if (f->fontstrm == st) who = f->fontname;
            s += std::string(who) + ":" + std::to_string(sl.fontfiles[i].usecount) + " ";
        }
        return s;
    }
    font_entry *a, *b, *c, *d;
};

TEST_F(OpenFont, FourthFontReplacesTheLeastUsedFile) {
    for (font_entry* f : {a, b, c, a, b}) usefont(f);
    EXPECT_EQ(slots(), "fa:2 fb:2 fc:1 ");
    usefont(d);
    EXPECT_EQ(slots(), "fa:2 fb:2 fd:1 ");
    EXPECT_EQ(c->fontstrm, nullptr);
    EXPECT_EQ(current(), "fd");
    usefont(c);   // reopened over the least used again
    EXPECT_EQ(slots(), "fa:2 fb:2 fc:1 ");
    EXPECT_EQ(current(), "fc");
}

TEST_F(OpenFont, EqualCountsGiveUpTheLowestSlot) {
    for (font_entry* f : {a, b, c, d}) usefont(f);
    EXPECT_EQ(slots(), "fd:1 fb:1 fc:1 ");
    EXPECT_EQ(a->fontstrm, nullptr);
    usefont(a);
    EXPECT_EQ(slots(), "fa:1 fb:1 fc:1 ");   // fd held slot 1 with the same count
    EXPECT_EQ(current(), "fa");
}

TEST_F(OpenFont, SwitchingBackToAnOpenFileOpensNothing) {
    usefont(a);
    usefont(b);
    sw.debug = 0x18;
    std::string err = stderrof([&] {
        usefont(b);   // already current: not even counted
        usefont(a);   // open in its slot: counted, not reopened
    });
    EXPECT_EQ(err, "");
    EXPECT_EQ(slots(), "fa:2 fb:1 ");
    EXPECT_EQ(current(), "fa");
}

TEST_F(OpenFont, MissingFontReportsTheFilesStillOpen) {
    usefont(a);
    usefont(b);
    font_entry* x = addfont("nofont", 833);
    std::string err = stderrof([&] { usefont(x); });
    EXPECT_EQ(err,
              "\r\nFont file [nofont [mag 833]] could not be opened; 2 font files are open\r\n"
              "Proceeding with zero size characters for this font\r\n");
    EXPECT_EQ(ft.fontfp, nullptr);
    EXPECT_EQ(ft.lastfont, x);
    EXPECT_EQ(x->fontstrm, nullptr);
    EXPECT_EQ(sl.nopen, 2);
}

TEST_F(OpenFont, MissingFontAfterEvictionKeepsEveryStreamTracked) {
    int before = openfds();
    for (font_entry* f : {a, b, c, b, c}) usefont(f);
    font_entry* x = addfont("nofont", 833);
    std::string err = stderrof([&] { usefont(x); });   // evicts fa, finds nothing
    EXPECT_NE(err.find("; 2 font files are open\r\n"), std::string::npos) << err;
    EXPECT_EQ(slots(), "fc:2 fb:2 ");
    EXPECT_EQ(openfds(), before + 2);
    // fa lost its file; it must get it back, not an emptied slot.
    usefont(a);
    EXPECT_EQ(current(), "fa");
    EXPECT_EQ(slots(), "fc:2 fb:2 fa:1 ");
    usefont(d);   // the table is full again: fa has the smallest count
    EXPECT_EQ(slots(), "fc:2 fb:2 fd:1 ");
    closefonts();
    EXPECT_EQ(openfds(), before);
    EXPECT_EQ(sl.nopen, 0);
    EXPECT_EQ(ft.fontfp, nullptr);
    for (font_entry* f = ft.fonthead; f; f = f->next) EXPECT_EQ(f->fontstrm, nullptr);
}

// A font file of 70000 bytes: more than 16 bits can count.
std::string bigfont() {
    std::string s(70000, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

std::string readall(FILE* fp) {
    std::string s;
    int ch;
    while ((ch = std::getc(fp)) != EOF) s.push_back(static_cast<char>(ch));
    return s;
}

TEST_F(OpenFont, WholeFileCopyReadsTheSameBytes) {
    std::string bytes = bigfont();
    putfont("167/big.pk", bytes);
    font_entry* f = addfont("big", 833);
    for (bool whole : {false, true}) {
        closefonts();
        sw.wholefile = whole;
        usefont(f);
        ASSERT_NE(ft.fontfp, nullptr);
        EXPECT_EQ(readall(ft.fontfp), bytes) << "whole " << whole;
        ASSERT_EQ(std::fseek(ft.fontfp, 65540, SEEK_SET), 0);
        EXPECT_EQ(std::getc(ft.fontfp), static_cast<unsigned char>(bytes[65540]));
        ASSERT_EQ(std::fseek(ft.fontfp, -4, SEEK_END), 0);
        EXPECT_EQ(std::ftell(ft.fontfp), 69996);
        int ch = std::getc(ft.fontfp);
        EXPECT_EQ(ch, static_cast<unsigned char>(bytes[69996]));
        EXPECT_EQ(std::ungetc(ch, ft.fontfp), ch);
        EXPECT_EQ(std::getc(ft.fontfp), ch);
        // A damaged font may point past its end: the seek works, the read ends.
        EXPECT_EQ(std::fseek(ft.fontfp, 80000, SEEK_SET), 0) << "whole " << whole;
        EXPECT_EQ(std::ftell(ft.fontfp), 80000);
        EXPECT_EQ(std::getc(ft.fontfp), EOF);
        EXPECT_NE(std::fseek(ft.fontfp, -1, SEEK_SET), 0);
    }
}

TEST_F(OpenFont, WholeFileCopyTrace) {
    sw.wholefile = true;
    sw.debug = 0x40;
    font_entry* f = addfont("fa", 833);
    std::string err = stderrof([&] { usefont(f); });
    std::string head = "\r\nopenfont(): Font file ";
    ASSERT_EQ(err.compare(0, head.size(), head), 0) << err;
    std::string rest = " [" + fontdir + "167\\fa.pk] buffer length 0x2\told buffer at 0x";
    EXPECT_NE(err.find(rest), std::string::npos) << err;
    EXPECT_NE(err.find("\tnew buffer at 0x"), std::string::npos) << err;
    EXPECT_EQ(err.substr(err.size() - 2), "\r\n");
}

// No memory for the copy: the trace says so and the font is read from the
// file itself. The file is sparse: 64 MB long, two bytes written.
TEST_F(OpenFont, WholeFileCopyWithoutMemoryReadsTheFileItself) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's allocator does not return null";
    std::string path = putfont("167/fe.pk", "fe");
    ASSERT_EQ(truncate(path.c_str(), 64 << 20), 0);
    font_entry* e = addfont("fe", 833);
    sw.wholefile = true;
    sw.debug = 0x40;
    testing::internal::CaptureStderr();
    tightmemory();
    usefont(e);
    loosememory();
    std::string err = testing::internal::GetCapturedStderr();
    bool copied = false;
    for (const wholecopy& w : sl.copies) copied = copied || w.stream != nullptr;
    EXPECT_STREQ(current().c_str(), "fe");   // the file's name bytes, before the sparse hole
    EXPECT_FALSE(copied);
    const std::regex want(
        "\r\nopenfont\\(\\): Font file [0-9]+ \\[[^\\]]*167\\\\fe\\.pk\\] "
        "cannot callocate buffer for entire file\r\n");
    EXPECT_TRUE(std::regex_match(err, want)) << err;
}

TEST_F(OpenFont, WholeFileCopiesGivenBackOnEvictionAndAtTheEnd) {
    int before = openfds();
    sw.wholefile = true;
    for (font_entry* f : {a, b, c, d, a, b}) {
        usefont(f);
        EXPECT_EQ(current(), f->fontname);
    }
    closefonts();
    EXPECT_EQ(openfds(), before);
    for (const wholecopy& w : sl.copies) EXPECT_EQ(w.stream, nullptr);
}

}   // namespace
