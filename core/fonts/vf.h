// Virtual fonts: every character a packet of DVI commands that sets
// characters of fonts of the virtual font's own (its local fonts), moves
// and draws rules, all in units of the virtual font's size.
//
//   pre[247] i[1]=202 k[1] x[k] cs[4] ds[4]
//   fnt_def1..4[243..246] k[1..4] c[4] s[4] d[4] a[1] l[1] n[a+l]
//   long_char[242] pl[4] cc[4] tfm[4] dvi[pl]
//   short_char0..241: pl = the opcode, cc[1] tfm[3] dvi[pl]
//   post[248], padding of 248s
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct font_entry;

constexpr int VFID = 202;
constexpr int MAXVFDEPTH = 10;   // virtual characters inside virtual characters
// Virtual characters drawn for one character set from the page: real fonts
// need a handful, so more means packets that set each other over and over.
constexpr long MAXVFCHARS = 10000;

struct vfchar {
    bool present = false;
    uint32_t at = 0, len = 0;   // the packet: bytes at .. at + len - 1 of vfont::bytes
    int32_t tfm = 0;            // width as the file gives it: 2^-20 of the design size
    int32_t tfmw = 0;           // width in DVI units at the font's size
    int16_t dxp = 0;            // escapement in whole pixels
};

struct vflocal {
    int32_t k = 0;    // the number the packets select it by
    uint32_t c = 0;   // checksum
    int32_t s = 0;    // size, 2^-20 of the virtual font's size
    int32_t d = 0;    // design size, 2^-20 pt
    uint8_t arealen = 0;
    std::string name;             // area and name
    int64_t offset = 0;           // of its fnt_def, for messages
    font_entry* font = nullptr;   // its entry in the font table
};

struct vfont {
    std::vector<uint8_t> bytes;   // the whole file; packets point into it
    uint32_t checksum = 0;
    int32_t designsize = 0;       // 2^-20 pt
    std::vector<vflocal> fonts;   // in definition order; packets start in the first
    vfchar ch[256];
    bool deepwarned = false;   // the nesting message was given for this font
    bool runaway = false;      // a character grew past MAXVFCHARS: the rest are blank
};

// Where and why a VF file is damaged.
struct vffault {
    bool damaged = false;
    int64_t offset = 0;
    std::string why;
};

// Reads and checks the whole file: its structure, every packet's commands
// (each allowed in a packet, its parameters inside the packet, pops never
// below the packet's own level, font numbers of defined local fonts). A
// character code above 255 cannot be set from DVI and is left out.
vffault parsevf(std::vector<uint8_t> bytes, vfont& vf);

// The local font the packets call k, or null.
const vflocal* vflocalfont(const vfont& vf, int32_t k);
