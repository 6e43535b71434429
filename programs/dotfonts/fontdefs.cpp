// The postamble's font definitions, read with the core's own readers; the
// magnification is the one the program computes for each font (fontmagof,
// snapped to the standard family), so the list shows what it will ask for.
#include "programs/dotfonts/fontdefs.h"

#include <cstdint>
#include <cstdio>

#include "core/base/byteread.h"
#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/dvi/postamble.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/magfamily.h"

namespace {

void addfont(std::vector<neededfont>& fonts, const neededfont& nf) {
    for (const neededfont& f : fonts)
        if (f.name == nf.name && f.mag == nf.mag) return;
    fonts.push_back(nf);
}

// fnt_def k c[4] s[4] d[4] a[1] l[1] n[a+l], after its opcode.
void readdef(FILE* s, int opcode, std::vector<neededfont>& fonts) {
    getuint(s, opcode - 242);
    getuint(s, 4);
    int32_t scaled = getsint(s, 4);
    int32_t design = getsint(s, 4);
    int a = static_cast<int>(getuint(s, 1) & 0xFF);
    int l = static_cast<int>(getuint(s, 1) & 0xFF);
    std::string name;
    for (int i = 0; i < a + l; ++i) {
        int c = std::getc(s);
        if (c == EOF) fatalerr("dotfonts():  Font definition cut short at the end of the file");
        name.push_back(static_cast<char>(c));
    }
    int i = stdmagindex(static_cast<uint32_t>(fontmagof(scaled, design)));
    addfont(fonts, neededfont{name, a != 0, stdmagnum(i)});
}

}   // namespace

void readfontdefs(const std::string& dvipath, std::vector<neededfont>& fonts) {
    dv.dvistream = openfile(dvipath, "rb");
    tracopen(dv.dvistream, dvipath, "rb");
    if (!dv.dvistream) fatalerr(strfmt("dotfonts():  Cannot open DVI file [%s]", dvipath.c_str()));
    findpost();
    FILE* s = dv.dvistream;
    if (getuint(s, 1) != 248) fatalerr("readpost():  POST missing at head of postamble");
    getuint(s, 4);   // the last page
    getuint(s, 4);   // num, den: not needed for font sizes
    getuint(s, 4);
    dv.dvimag = getuint(s, 4);
    for (int i = 0; i < 3; ++i) getuint(s, i < 2 ? 4 : 2);   // l, u, s
    getuint(s, 2);                                           // t
    uint32_t c = getuint(s, 1);
    while (c >= 243 && c <= 246) {
        readdef(s, static_cast<int>(c), fonts);
        c = getuint(s, 1);
    }
    if (c != 249) fatalerr("getfntdf():  POST_POST missing after fontdefs");
    std::fclose(dv.dvistream);
    dv.dvistream = nullptr;
}
