// Small GF and PK files built byte by byte, for the exact cases real fonts
// never show (and the damaged ones).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string be(int64_t v, int n);   // n bytes, big-endian
std::string bytes(std::initializer_list<int> b);
std::string nybbles(const std::string& hex);   // "d1 2f" -> bytes 0xd1 0x2f (odd count: pad 0)

// One GF character: its box command (boc, or boc1 when `short1`), then
// `cmds` (paint, skip, new_row and special commands, eoc included).
struct gfglyph {
    int32_t code;
    int32_t minm, maxm, minn, maxn;
    std::string cmds;
    bool short1 = false;
    int32_t back = -1;       // boc's back pointer
    int32_t dx = 10 << 16;   // locator escapement, pixels * 2^16
    int32_t dy = 0;
    int32_t tfm = 1 << 19;   // fix_word width
    bool loc0 = false;       // the locator as char_loc0, dm = dx / 65536
};

struct gffile {
    std::vector<gfglyph> glyphs;
    uint32_t checksum = 0;
    int32_t hppp = 151076, vppp = 151076;
    int padding = 4;           // 223 bytes at the end
    std::string beforeglyph;   // bytes put before every glyph's boc (specials)
    // Filled by build(): where each glyph's boc and the postamble lie.
    std::vector<int32_t> bocpos;
    int32_t postpos = 0;
    int32_t postpostpos = 0;
    std::string build();
};

// One PK character packet. form 0: short, 4: extended short, 7: long.
struct pkglyph {
    int64_t code;
    int dynf;
    bool black;   // first run black
    int32_t w, h, hoff, voff;
    std::string raster;
    int form = 0;
    int32_t tfm = 1 << 19;
    int32_t dm = 10;   // escapement, whole pixels (dx in the long form: dm << 16)
};

struct pkfile {
    std::vector<pkglyph> glyphs;
    uint32_t checksum = 0;
    int32_t hppp = 151076, vppp = 151076;
    bool post = true;
    std::string comment = "test";
    std::string build();
};
