// The font table: one font_entry per DVI font definition, newest first,
// each with its 256 character records inline.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/fonts/fontformat.h"
#include "core/fonts/fontread.h"

struct char_entry {
    int16_t wp, hp;         // raster size in pixels
    int16_t xoffp, yoffp;   // reference point from the raster's left column / top row
    int32_t fontpos;        // file position of the character's data, -1 if absent
    int32_t tfmw;           // TFM width, DVI units
    int32_t dx, dy;         // escapement, pixels * 2^16
    int16_t dxp;            // escapement, whole pixels
    int16_t usecount;       // draws since the raster was loaded
    uint32_t* raster;       // hp rows of (wp + 31) / 32 words, or null
};

struct font_entry;
struct vfont;
using charloader = int (*)(fontreader& rd, int c, rowstore store);

struct font_entry {
    font_entry* next;
    charloader charfn;   // chargf, charpk or charpxl; null without a file
    FILE* fontstrm;      // open stream while the file holds a slot
    int32_t fontnum;
    uint32_t checksum;
    int32_t designsize;
    int32_t scaledsize;
    int32_t fontspace;   // scaledsize / 6
    int32_t fontmag;     // 5 * dpi * magnification
    int32_t filemag;
    int32_t filedesign;
    int32_t hppp, vppp;
    int32_t minm, maxm, minn, maxn;
    fontformat format;   // as reldfont recognised the file; none before
    bool local;          // defined by a virtual font, not by the DVI file
    bool pending;        // local: its file is looked for when a packet first selects it
    vfont* vf;           // a virtual font's packets and local fonts, or null
    uint8_t arealen, namelen;
    char fontname[257];
    char filename[257];
    char_entry ch[256];
};

struct fontstate {
    font_entry* fonthead = nullptr;   // newest definition first
    font_entry* lastfont = nullptr;   // the font whose file openfont made current last
    FILE* fontfp = nullptr;           // that font's stream; every reader reads from it
};
extern fontstate ft;

// One font definition's values: number, checksum, scaled and design size
// (DVI units), the lengths of area and name, and area and name with a
// terminator.
struct fontdef {
    int32_t k = 0;
    uint32_t c = 0;
    int32_t s = 0, d = 0;
    int a = 0, l = 0;
    std::vector<char> name;
};

font_entry* newfont(const fontdef& d);     // linked at the head of the table, nothing read yet
int32_t fontmagof(int32_t s, int32_t d);   // the fontmag of a definition
void releasefonts();                       // dviterm: rasters and entries
void clearfonts();                         // a new DVI file: the table empty, no file read
