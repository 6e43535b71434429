// Font file names: for a font wanted at magnification number M (5 x dots per
// inch x magnification), the candidate names of the formats FONTLIST names,
//   GF  "<dir><dpi>\<name>.gf"   PK "<dir><dpi>\<name>.pk"   PXL "<dir><M>\<name>.pxl"
// and the walk through the neighbouring standard magnifications, with a
// substitute from the substitution file (subfile.h) where a name is missing.
#include "core/fonts/fontfind.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/base/textscan.h"
#include "core/base/writeguard.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/subfile.h"

namespace {

// ---- candidate names ----

struct fmtname {
    int16_t rank;
    const char* ext;
    bool pxl;
};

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

// A candidate that exists but cannot be read is reported with the reason;
// only one that is not there is simply missing. A file the run writes in
// place (the temporary file, the printer port) is never read as a font.
FILE* tryopen(const std::string& name) {
    FILE* fp = openfile(name, "rb");
    int err = errno;
    tracopen(fp, name, "rb");
    if (fp == nullptr) {
        if (err == EMFILE || err == ENFILE)
            outofhandles = err;
        else if (err != ENOENT && err != ENOTDIR)
            warnmsg(strfmt("openfont():  Font file [%s] could not be opened: %s", name.c_str(),
                           std::strerror(err)));
        return nullptr;
    }
    std::string written = writtenfile(fileno(fp));
    if (written.empty()) return fp;
    std::fclose(fp);
    warnmsg(strfmt("openfont():  Font file [%s] is %s--not read", name.c_str(), written.c_str()));
    return nullptr;
}

// The first of the candidates that opens; its path goes to filename.
FILE* tryall(font_entry* f, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (outofhandles) return nullptr;
        if (FILE* fp = tryopen(name)) {
            copyname(f, name);
            return fp;
        }
    }
    return nullptr;
}

// One font at one index of the family: its own names, then a substitute.
FILE* tryindex(font_entry* f, const std::string& dir, int i, int n, int m0) {
    int mi = stdmagnum(i);
    if (FILE* fp = tryall(f, mkfntnam(dir, f->fontname, mi))) {
        if (n > 0)
            warnmsg(strfmt("Font file [%s [mag %d]] could not be opened.\r\n"
                           "---using nearest neighbor [%s [mag %d]] instead.",
                           f->fontname, m0, f->filename, mi));
        return fp;
    }
    std::string newname;
    int newmag = 0;
    if (outofhandles || !fontsub(f->fontname, mi, newname, newmag)) return nullptr;
    int m = newmag != 0 ? newmag : mi;
    FILE* fp = tryall(f, mkfntnam(dir, newname.c_str(), m));
    if (fp)
        warnmsg(strfmt("Substituting font file [%s [mag %d]] by [%s [mag %d]]",
                       f->fontname, m0, f->filename, m));
    return fp;
}

}  // namespace

int fontdpi(int m) {
    // The nearest integer to m / 5, a quotient exactly on .5 going down.
    double q = (static_cast<double>(m) + 3.0) / 5.0;
    double t = static_cast<double>(static_cast<int64_t>(q));
    int dpi = static_cast<int>(static_cast<int64_t>(q));
    return t == q ? dpi - 1 : dpi;
}

std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m) {
    fmtname fmts[] = {{dv.gfpos, ".gf", false}, {dv.pkpos, ".pk", false},
                      {dv.pxlpos, ".pxl", true}};
    std::stable_sort(std::begin(fmts), std::end(fmts),
                     [](const fmtname& x, const fmtname& y) { return x.rank < y.rank; });
    std::string dpi = std::to_string(fontdpi(m));
    std::string mag = std::to_string(m);
    std::vector<std::string> names;
    for (const fmtname& fm : fmts) {
        if (fm.rank < 0) continue;
        names.push_back(dir + (fm.pxl ? mag : dpi) + "\\" + name + fm.ext);
    }
    return names;
}

static FILE* walkfamily(font_entry* f) {
    std::string dir = f->arealen != 0 ? std::string() : sw.fontdir;
    stdmag(static_cast<uint32_t>(f->fontmag));
    int i0 = stdmagidx;
    int m0 = stdmagnum(i0);
    // Offsets 0, -1, +1, -2, +2, ...: the lower neighbour before the higher
    // one at the same distance; near an end of the family only one side is left.
    for (int n = 0; n < NSTDMAG; ++n) {
        int offs[2] = {-n, n};
        for (int j = n == 0 ? 1 : 0; j < 2; ++j) {
            int i = i0 + offs[j];
            if (i < 0 || i >= NSTDMAG) continue;
            if (FILE* fp = tryindex(f, dir, i, n, m0)) return fp;
            if (outofhandles) return nullptr;
        }
    }
    return nullptr;
}

FILE* fontwalk(font_entry* f, int& err) {
    outofhandles = 0;
    FILE* fp = walkfamily(f);
    err = outofhandles;
    return fp;
}
