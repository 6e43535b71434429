// Where font files come from: the file for one font in one format at one
// resolution, or why there is none. Two sources stand behind the one call:
// the TEXFONTS layout (<TEXFONTS><dpi>\<name>.pk and its kin) and, when
// TEXFONTS is not given, TeX Live's kpathsea in the program's METAFONT mode.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/fonts/fontformat.h"

struct fontrequest {
    std::string name;   // the font's name as the DVI file gives it (area and name)
    fontformat format;
    int mag;             // magnification number M: 5 x dots per inch x magnification
    bool area = false;   // the looked-for font has an area: no TEXFONTS prefix
    bool make = false;   // kpathsea may make the file when it finds none
};

struct fontfile {
    FILE* fp = nullptr;   // open for reading ("rb"); null when there is none
    std::string path;     // the file opened; else the last name tried or asked for
    std::string why;      // when fp is null: why there is none
    int err = 0;          // the errno of an open that failed (EMFILE: no handle left)
    bool made = false;    // made on the way (mktexpk)
};

// The one lookup. Every attempt is traced under -d8 (found) and -d16 (not).
fontfile findfontfile(const fontrequest& rq);

bool kpsefonts();                      // kpathsea is the source of this run
bool canmake(fontformat fmt);          // the source can make a missing file of fmt
std::vector<fontformat> fontorder();   // the formats FONTLIST names, in its order
int fontdpi(int m);                    // the dots per inch of GF and PK files for M
// The name a font has in the TEXFONTS layout: <dir><dpi>\<name>.gf or .pk,
// <dir><M>\<name>.pxl, <dir>vf\<name>.vf.
std::string layoutname(const std::string& dir, const std::string& name, fontformat fmt, int m);
const char* formatext(fontformat fmt);   // "gf", "pk", "pxl", "vf"
void endfontsource();                    // at the end of the run
