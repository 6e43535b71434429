// The VF reader on a file made by vptovf and on damaged files: what it keeps
// of a good file, and where and why it refuses a bad one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fonts/vf.h"
#include "tests/support/runprog.h"
#include "tests/support/vfwriter.h"

namespace {

// The cases are built, cut and patched as std::string, while parsevf reads uint8_t; this copies
// byte for byte, zeros included.
std::vector<uint8_t> bytesof(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// tvf.vf as vptovf makes it from tests/vf/tvf.vpl.
std::string madevf() {
    // The lambda initialises a static, so vptovf runs once, on the first call, and later callers
    // get a copy of the same bytes.
    static const std::string bytes = [] {
        std::string dir = tempdir();
        runopts o;
        o.args = {srcpath("tests/vf/tvf.vpl"), dir + "/tvf.vf", dir + "/tvf.tfm"};
        o.cwd = dir;
        runresult r = runprog("/usr/bin/vptovf", o);
        // EXPECT and not ASSERT, whose bare return would not compile in a lambda that returns a
        // string. After a failed run the tests go on with whatever readfile gives.
        EXPECT_EQ(r.status, 0) << r.err;
        return readfile(dir + "/tvf.vf");
    }();
    return bytes;
}

TEST(vfparse, KeepsWhatVptovfWrote) {
    vfont vf;
    vffault e = parsevf(bytesof(madevf()), vf);
    ASSERT_FALSE(e.damaged) << e.offset << ": " << e.why;
    // Sizes and widths here are integers in units of 2^-20, so 10 << 20 is a design size of 10.
    EXPECT_EQ(vf.designsize, 10 << 20);
    // ASSERT, because the lines below index fonts[0] and fonts[1].
    ASSERT_EQ(vf.fonts.size(), 2u);
    EXPECT_EQ(vf.fonts[0].name, "cmr10");
    EXPECT_EQ(vf.fonts[0].s, 1 << 20);
    EXPECT_EQ(vf.fonts[0].d, 10 << 20);
    EXPECT_EQ(vf.fonts[1].k, 1);
    EXPECT_EQ(vf.fonts[1].s, 1258291);   // 1.2, rounded to 2^-20
    EXPECT_TRUE(vf.ch[uint8_t('A')].present);
    EXPECT_EQ(vf.ch[uint8_t('A')].tfm, 1 << 17);   // 0.125
    // 5 x 32768 = 163840, and 163840 / 1048576 = 0.15625.
    EXPECT_EQ(vf.ch[uint8_t('B')].tfm, 5 << 15);   // 0.15625
    EXPECT_FALSE(vf.ch[uint8_t('C')].present);
    // at is the packet's index into vf.bytes, so this also checks that the kept bytes and the
    // offset agree.
    EXPECT_EQ(vf.bytes[vf.ch[uint8_t('A')].at], 'A');   // set_char_65 opens the packet
}

TEST(vfparse, EveryShortenedFileIsDamagedAtItsEnd) {
    std::string whole = madevf();
    // Only the padding after post may go.
    size_t post = whole.find_last_not_of('\xf8') + 1;
    // The post command and its padding are the same byte, 248, so post above is the offset of the
    // post command itself. With post at 117 the loop tries lengths 0 to 116, each of which lacks
    // at least the last byte of the last character.
    for (size_t n = 0; n < post; ++n) {
        vfont vf;
        vffault e = parsevf(bytesof(whole.substr(0, n)), vf);
        EXPECT_TRUE(e.damaged) << n << " bytes";
        // The fault may be placed at the cut or before it, but not beyond the bytes given; for the
        // empty file that leaves 0.
        EXPECT_LE(e.offset, static_cast<int64_t>(n)) << n << " bytes";
    }
    vfont vf;
    // One 248 is enough: the file with its post command and no padding is accepted.
    EXPECT_FALSE(parsevf(bytesof(whole.substr(0, post + 1)), vf).damaged);
}

// offset must match exactly, while why need only occur somewhere in the reason given; what labels
// a failure.
struct badcase {
    const char* what;
    std::string bytes;
    int64_t offset;
    const char* why;
};

// The packet starts at byte 15 + 21 + 5 = 41, so a command's place within it, added to 41, is its
// offset in the file.
std::string withpacket(const std::string& packet) {
    return vfwriter().fntdef(0, "cmr10").chr('A', 1 << 17, packet).post().bytes();
}

// Offsets: pre with the comment "test" is 15 bytes, fnt_def1 of cmr10 21,
// a short_char's head 5, a long_char's 13, post with padding 4. A file that
// ends too soon is damaged where it ends.
TEST(vfparse, DamagedFilesGiveTheOffsetAndTheReason) {
    // good is only the base for two patches: byte 0 is the pre command and byte 1 the id.
    std::string good = withpacket("A");
    std::string pk = good;
    pk[1] = 89;
    std::string notpre = good;
    notpre[0] = 0;
    const int64_t packet = 15 + 21 + 5;
    // A bad command is reported where the command starts, even when its operands are what is cut:
    // set2 with one byte left gives 41, and push, pop, pop gives 43 for the second pop. A packet
    // that outruns the file is reported at the file's end: 41 + 1 byte + 4 of post = 46. As signed
    // 32-bit lengths, 0x7fffffff is the largest possible and 0xffffffff is -1, which is refused at
    // the character's own start, 36.
    const badcase cases[] = {
        {"a PK id", pk, 1, "its id is 89, not 202"},
        {"no pre", notpre, 0, "does not begin with pre"},
        {"empty", "", 0, "does not begin with pre"},
        {"no post", vfwriter().fntdef(0, "cmr10").chr('A', 0, "A").bytes(), packet + 1,
         "ends inside the character definitions"},
        {"a packet longer than the file",
         vfwriter().fntdef(0, "cmr10").byte(200).byte('A').num(0, 3).byte('A').post().bytes(),
         packet + 5, "ends inside the packet"},
        {"a long packet longer than the file",
         vfwriter().fntdef(0, "cmr10").longchr(300, 0, "A", 0x7fffffff).post().bytes(),
         36 + 13 + 1 + 4, "ends inside the packet"},
        {"a negative packet length",
         vfwriter().fntdef(0, "cmr10").longchr('A', 0, "A", 0xffffffff).post().bytes(), 36,
         "packet length of -1"},
        {"bop in a packet", withpacket("A" + vfop(139)), packet + 1,
         "command 139 is not allowed in a packet"},
        {"fnt_def in a packet", withpacket(vfop(243, 0, 1)), packet,
         "command 243 is not allowed in a packet"},
        {"an undefined opcode", withpacket(vfop(250)), packet, "command 250 is not allowed"},
        {"pop without push", withpacket(vfop(141) + vfop(142) + vfop(142)), packet + 2,
         "pop without a push"},
        {"set2 cut by the packet's end", withpacket(vfop(129) + "A"), packet,
         "runs past the end of its packet"},
        {"a rule cut by the packet's end", withpacket(vfop(132) + vfbe(1, 4)), packet,
         "runs past the end"},
        {"a special longer than its packet", withpacket(vfop(239, 5, 1) + "ab"), packet,
         "runs past the end"},
        {"an undefined local font", withpacket(vfop(171 + 5)), packet, "font 5 is not defined"},
        {"fnt4 of an undefined font", withpacket(vfop(238, 70000, 4)), packet,
         "font 70000 is not defined"},
        {"a font defined twice", vfwriter().fntdef(3, "cmr10").fntdef(3, "cmr12").post().bytes(),
         36, "font 3 is defined twice"},
        {"a command that is no VF command", vfwriter().byte(249).post().bytes(), 15,
         "command 249 is not a VF command"},
        {"a cut font name",
         vfwriter()
             .byte(243)
             .byte(0)
             .num(0, 4)
             .num(0, 4)
             .num(0, 4)
             .byte(0)
             .byte(9)
             .byte('c')
             .bytes(),
         32, "ends inside a font definition"},
    };
    for (const badcase& c : cases) {
        vfont vf;
        vffault e = parsevf(bytesof(c.bytes), vf);
        EXPECT_TRUE(e.damaged) << c.what;
        EXPECT_EQ(e.offset, c.offset) << c.what << ": " << e.why;
        EXPECT_NE(e.why.find(c.why), std::string::npos) << c.what << ": " << e.why;
    }
}

TEST(vfparse, PacketsMayUseEveryDrawingCommand) {
    // Push 141 is balanced by pop 142, the rule has both its four-byte operands, and the special's
    // count of 3 matches "abc". Opcodes 235 and 172 both select local font 1, so the file has to
    // define that font.
    std::string packet = vfop(141) + vfop(143, -5, 1) + vfop(148, 7, 2) + vfop(147) +
                         vfop(153, 1, 3) + vfop(157, 9, 4) + vfop(162, 1, 1) + vfop(167, 2, 1) +
                         vfop(166) + vfop(235, 1, 1) + vfop(128, 200, 1) + vfop(133, 65, 1) +
                         vfop(132) + vfbe(1, 4) + vfbe(2, 4) + vfop(142) + vfop(239, 3, 1) + "abc" +
                         vfop(138) + vfop(172);
    std::string bytes = vfwriter()
                            .fntdef(0, "cmr10")
                            .fntdef(1, "cmr12", 2 << 20)
                            .chr(300, 5, "A")
                            .chr(7, -1, packet)
                            .post(0)
                            .bytes();
    vfont vf;
    vffault e = parsevf(bytesof(bytes), vf);
    EXPECT_FALSE(e.damaged) << e.offset << ": " << e.why;
    EXPECT_TRUE(vf.ch[7].present);
    // Widths are signed: -1 has to come back as -1.
    EXPECT_EQ(vf.ch[7].tfm, -1);
    EXPECT_EQ(vf.ch[7].len, packet.size());
    // 300 % 256 is 44, the slot a reader that kept only the low byte of the code would have
    // filled.
    EXPECT_FALSE(vf.ch[300 % 256].present);   // codes above 255 cannot be set from DVI
    EXPECT_EQ(vf.fonts[1].s, 2 << 20);
}

}   // namespace
