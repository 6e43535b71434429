// The font table: one font_entry per font definition, made from its values
// (newfont), and every entry given back at the end of a DVI file.
#include "core/fonts/fontentry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/vf.h"

fontstate ft;

namespace {

constexpr int MAXFONTNAME = 256;   // fontname holds this many and a terminator

// The magnification number of s / d: the nearest integer to 1000 s / d.
// A ratio outside the 32-bit unsigned range (d = 0, s and d of opposite
// signs) is taken as the largest number, so stdmag chooses the top of the
// family, as an unsigned comparison of a negative number would.
uint32_t ratiomag(int32_t s, int32_t d) {
    if (d == 0) return UINT32_MAX;
    double q = static_cast<double>(s) / static_cast<double>(d) * 1000.0 + 0.5;
    // |q| <= 2^31 * 1000 + 1, well inside int64_t.
    int64_t m = static_cast<int64_t>(q);
    if (m < 0 || m > static_cast<int64_t>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<uint32_t>(m);
}

// At most MAXFONTNAME characters are kept; a longer name is reported, since
// the file looked for is then not the one the document names.
void setname(font_entry* f, const std::vector<char>& buf, int n) {
    int keep = n < MAXFONTNAME ? n : MAXFONTNAME;
    std::memcpy(f->fontname, buf.data(), static_cast<size_t>(keep));
    f->fontname[keep] = '\0';
    if (n > MAXFONTNAME)
        warnmsg(strfmt("readfont():  Font name [%s] has %d characters; only the first %d are used",
                       buf.data(), n, MAXFONTNAME));
}

void clearchars(font_entry* f) {
    f->filedesign = 0;
    f->hppp = f->vppp = 0;
    f->minm = f->maxm = f->minn = f->maxn = 0;
    for (char_entry& ce : f->ch) {
        ce = char_entry{};
        ce.fontpos = -1;
    }
}

}   // namespace

int32_t fontmagof(int32_t s, int32_t d) {
    double f = stdmag(ratiomag(s, d));
    double m = stdmag(dv.dvimag);
    double base = static_cast<double>(bc.basemag);
    double mag = static_cast<double>(sw.usermag) / base * f * m * base + 0.5;
    // usermag and both factors are members of the family, so mag is far
    // inside int32_t; the bounds only keep a corrupted usermag defined.
    if (!(mag > 0.0)) return 0;
    if (mag >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(static_cast<int64_t>(mag));
}

font_entry* newfont(const fontdef& d) {
    font_entry* f = new (std::nothrow) font_entry();
    if (!f) fail("readfont():  No allocable memory space left for font_entry");

    f->next = ft.fonthead;
    ft.fonthead = f;

    f->fontnum = d.k;
    f->checksum = d.c;
    f->designsize = d.d;
    f->scaledsize = d.s;
    f->arealen = static_cast<uint8_t>(d.a);
    f->namelen = static_cast<uint8_t>(d.l);
    setname(f, d.name, d.a + d.l);
    f->fontspace = static_cast<int32_t>(static_cast<uint32_t>(d.s) / 6u);
    f->fontmag = fontmagof(d.s, d.d);
    clearchars(f);
    return f;
}

void clearfonts() { ft = fontstate{}; }

void releasefonts() {
    font_entry* f = ft.fonthead;
    while (f) {
        font_entry* next = f->next;
        for (char_entry& ce : f->ch) std::free(ce.raster);
        delete f->vf;
        delete f;
        f = next;
    }
    ft = fontstate{};
}
