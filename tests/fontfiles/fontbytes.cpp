/*
 * Builds GF and PK font files in memory as strings of bytes, from glyph descriptions that a test
 * fills in. Both build functions append the preamble, the glyphs in the order given and the
 * closing part, using the small helpers for numbers and byte lists. Values are written without
 * being checked, so a test can describe a damaged font as easily as a good one. The GF side also
 * notes offsets while it writes, because its postamble points back to them.
 */
#include "tests/fontfiles/fontbytes.h"

#include <cctype>

// Keeps the low n bytes and drops the rest: be(300, 1) is the single byte 44. Negative values come
// out in two's complement, so be(-1, 4) is four bytes of 255.
std::string be(int64_t v, int n) {
    std::string s;
    for (int k = n - 1; k >= 0; --k)
        s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF);
    return s;
}

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// Anything but a hex digit is skipped, so blanks may stand anywhere: "d1 2" becomes "d120" and
// then the bytes 0xd1 0x20.
std::string nybbles(const std::string& hex) {
    std::string digits;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) digits += '0';
    std::string s;
    for (size_t k = 0; k < digits.size(); k += 2)
        s += static_cast<char>(std::stoi(digits.substr(k, 2), nullptr, 16));
    return s;
}

std::string gffile::build() {
    std::string b = bytes({247, 131, 4}) + "test";
    bocpos.clear();
    for (const gfglyph& g : glyphs) {
        b += beforeglyph;
        // Taken after beforeglyph is appended, so the locator points at the boc itself and not at
        // the specials before it.
        bocpos.push_back(static_cast<int32_t>(b.size()));
        if (g.short1) {
            // The short form stores each extent before its maximum: minm 2 and maxm 9 give 7, 9.
            b += bytes({68, g.code, g.maxm - g.minm, g.maxm, g.maxn - g.minn, g.maxn});
        } else {
            b += static_cast<char>(67);
            b += be(g.code, 4) + be(g.back, 4) + be(g.minm, 4) + be(g.maxm, 4) + be(g.minn, 4) +
                 be(g.maxn, 4);
        }
        b += g.cmds;
    }
    postpos = static_cast<int32_t>(b.size());
    b += static_cast<char>(248);
    b += be(0, 4) + be(10 << 20, 4) + be(checksum, 4) + be(hppp, 4) + be(vppp, 4);
    // The overall box is fixed at 0 to 20 both ways, not worked out from the glyphs.
    b += be(0, 4) + be(20, 4) + be(0, 4) + be(20, 4);
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const gfglyph& g = glyphs[k];
        if (g.loc0) {
            b += static_cast<char>(246);
            b += be(g.code & 0xFF, 1) + be(g.dx / 65536, 1) + be(g.tfm, 4) + be(bocpos[k], 4);
        } else {
            b += static_cast<char>(245);
            b += be(g.code & 0xFF, 1) + be(g.dx, 4) + be(g.dy, 4) + be(g.tfm, 4) + be(bocpos[k], 4);
        }
    }
    postpostpos = static_cast<int32_t>(b.size());
    b += static_cast<char>(249);
    b += be(postpos, 4) + bytes({131});
    b += std::string(padding, static_cast<char>(223));
    return b;
}

std::string pkfile::build() {
    std::string b = bytes({247, 89, (int)comment.size()}) + comment;
    b += be(10 << 20, 4) + be(checksum, 4) + be(hppp, 4) + be(vppp, 4);
    for (const pkglyph& g : glyphs) {
        int flag = g.dynf * 16 + (g.black ? 8 : 0);
        std::string rest;
        if (g.form == 7) {
            rest = be(g.code, 4) + be(g.tfm, 4) + be(int64_t(g.dm) * 65536, 4) + be(0, 4) +
                   be(g.w, 4) + be(g.h, 4) + be(g.hoff, 4) + be(g.voff, 4) + g.raster;
            b += static_cast<char>(flag | 7);
            // The long form's length does not count itself or the 4-byte character code, hence the
            // 4 taken off.
            b += be(static_cast<int64_t>(rest.size()) - 4, 4);
        } else {
            int n = g.form == 4 ? 2 : 1;
            rest = be(g.code, 1) + be(g.tfm, 3) + be(g.dm, n) + be(g.w, n) + be(g.h, n) +
                   be(g.hoff, n) + be(g.voff, n) + g.raster;
            int64_t pl = static_cast<int64_t>(rest.size()) - 1;
            // Length bits that do not fit in n bytes go into the low bits of the flag. In the
            // short form a length of 300 gives high 1 and a length byte of 44; the two bits there
            // hold lengths up to 1023.
            int high = static_cast<int>(pl >> (8 * n));
            b += static_cast<char>(flag | (g.form == 4 ? 4 : 0) | high);
            b += be(pl, n);
        }
        b += rest;
    }
    if (post) b += bytes({245, 246, 246, 246});
    return b;
}
