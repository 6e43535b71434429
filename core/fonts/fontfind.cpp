// Font file names: for a font wanted at magnification number M (5 x dots per
// inch x magnification), the candidate names of the formats FONTLIST names,
//   GF  "<dir><dpi>\<name>.gf"   PK "<dir><dpi>\<name>.pk"   PXL "<dir><M>\<name>.pxl"
// and the walk through the neighbouring standard magnifications, with a
// substitute from the substitution file (subfile.h) where a name is missing.
// Each file is asked of the font source (fontsource.h): these names below
// TEXFONTS, or kpathsea.
#include "core/fonts/fontfind.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/base/textscan.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/subfile.h"

namespace {

// ---- candidate names ----

void copyname(font_entry* f, const std::string& path) {
    // filename serves the messages; the open itself used the whole path.
    size_t n = std::min(path.size(), sizeof f->filename - 1);
    std::memcpy(f->filename, path.data(), n);
    f->filename[n] = '\0';
}

// Set when an open failed for want of file handles: the walk stops, so
// that openfont can make room and walk again instead of taking a font
// that exists for a missing one.
int outofhandles = 0;

// The first format in FONTLIST order whose file the source has; its path
// goes to filename. With make, only the formats the source can make are
// asked again, now to be made.
FILE* tryall(font_entry* f, const std::string& name, int m, bool make) {
    for (fontformat fmt : fontorder()) {
        if (outofhandles) return nullptr;
        if (make && !canmake(fmt)) continue;
        fontrequest rq{name, fmt, m, f->arealen != 0, make};
        fontfile ff = findfontfile(rq);
        if (ff.err == EMFILE || ff.err == ENFILE) outofhandles = ff.err;
        if (ff.fp) {
            copyname(f, ff.path);
            return ff.fp;
        }
    }
    return nullptr;
}

// A file of the font at magnification m; at the font's own magnification
// (exact) a missing file may be made before anything else is tried.
FILE* tryname(font_entry* f, const std::string& name, int m, bool exact) {
    if (FILE* fp = tryall(f, name, m, false)) return fp;
    return exact ? tryall(f, name, m, true) : nullptr;
}

// One font at one index of the family: its own names, then a substitute.
FILE* tryindex(font_entry* f, int i, bool neighbour, int m0) {
    int mi = stdmagnum(i);
    if (FILE* fp = tryname(f, f->fontname, mi, !neighbour)) {
        if (neighbour)
            warnmsg(
                strfmt("Font file [%s [mag %d]] could not be opened.\r\n"
                       "---using nearest neighbor [%s [mag %d]] instead.",
                       f->fontname, m0, f->filename, mi));
        return fp;
    }
    std::string newname;
    int newmag = 0;
    if (outofhandles || !fontsub(f->fontname, mi, newname, newmag)) return nullptr;
    int m = newmag != 0 ? newmag : mi;
    FILE* fp = tryname(f, newname, m, !neighbour);
    if (fp)
        warnmsg(strfmt("Substituting font file [%s [mag %d]] by [%s [mag %d]]", f->fontname, m0,
                       f->filename, m));
    return fp;
}

}   // namespace

std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m) {
    std::vector<std::string> names;
    for (fontformat fmt : fontorder()) names.push_back(layoutname(dir, name, fmt, m));
    return names;
}

std::vector<int> walkorder(int i0) {
    // Offsets 0, -1, +1, -2, +2, ...: the lower neighbour before the higher
    // one at the same distance; near an end of the family only one side is left.
    std::vector<int> order;
    for (int n = 0; n < NSTDMAG; ++n) {
        int offs[2] = {-n, n};
        for (int j = n == 0 ? 1 : 0; j < 2; ++j) {
            int i = i0 + offs[j];
            if (i >= 0 && i < NSTDMAG) order.push_back(i);
        }
    }
    return order;
}

static FILE* walkfamily(font_entry* f) {
    int i0 = stdmagindex(static_cast<uint32_t>(f->fontmag));
    int m0 = stdmagnum(i0);
    for (int i : walkorder(i0)) {
        if (FILE* fp = tryindex(f, i, i != i0, m0)) return fp;
        if (outofhandles) return nullptr;
    }
    return nullptr;
}

FILE* fontwalk(font_entry* f, int& err) {
    outofhandles = 0;
    FILE* fp = walkfamily(f);
    err = outofhandles;
    return fp;
}
