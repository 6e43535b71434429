// Virtual fonts in the font table. The VF file of a font named n comes from
// the font source: through kpathsea, or as "<TEXFONTS>vf\<n>.vf" (with an
// area, "vf\<area><n>.vf" relative to the current directory, as the bitmap
// formats are); it is read whole and closed at once, so it never holds one
// of the open-file slots.
//
// A local font's size is its s times the virtual font's scaled size / 2^20,
// the same fix_word scaling as the widths of every font; its design size d
// is in 2^-20 pt. A local font that is already in the table at the same
// size and magnification is shared.
#include "core/fonts/vfload.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/base/dvistate.h"
#include "core/base/fault.h"
#include "core/base/fontmiss.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontname.h"
#include "core/fonts/fontread.h"
#include "core/fonts/fontsource.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/vf.h"

namespace {

fontfile openvf(const font_entry* f) {
    fontrequest rq{f->fontname, fontformat::vf, f->fontmag, f->arealen != 0, false};
    return findfontfile(rq);
}

// A font whose VF file is damaged has lost its characters: it counts among
// the missing fonts of the run.
void damaged(font_entry* f, const vffault& e) {
    notemissing(f->fontname, stdmagnum(stdmagindex(static_cast<uint32_t>(f->fontmag))));
    warnmsg(
        strfmt("readvf():  VF file [%s] is damaged at byte %lld: %s\r\n"
               "Proceeding with zero size characters for this font",
               f->filename, static_cast<long long>(e.offset), e.why.c_str()));
}

fontdef localdef(const font_entry* f, const vflocal& l) {
    fontdef d;
    d.k = l.k;
    d.c = l.c;
    d.s = fixscale(l.s, f->scaledsize);
    d.d = vfdesign(l.d);
    d.a = l.arealen;
    d.l = static_cast<int>(l.name.size()) - l.arealen;
    d.name.assign(l.name.begin(), l.name.end());
    d.name.push_back('\0');
    return d;
}

// A virtual font whose packets would set its own characters at its own size
// would never finish one.
bool selfref(const font_entry* f, const vfont& vf, vffault& e) {
    for (const vflocal& l : vf.fonts) {
        if (l.name == f->fontname && fixscale(l.s, f->scaledsize) == f->scaledsize) {
            e = vffault{
                true, l.offset,
                strfmt("local font %ld is this virtual font itself", static_cast<long>(l.k))};
            return true;
        }
    }
    return false;
}

font_entry* sharedfont(const fontdef& d) {
    int32_t mag = fontmagof(d.s, d.d);
    for (font_entry* e = ft.fonthead; e; e = e->next)
        if (e->scaledsize == d.s && e->fontmag == mag &&
            std::strcmp(e->fontname, d.name.data()) == 0)
            return e;
    return nullptr;
}

void definelocals(const font_entry* f, vfont& vf) {
    for (vflocal& l : vf.fonts) {
        fontdef d = localdef(f, l);
        l.font = sharedfont(d);
        if (l.font) continue;
        l.font = newfont(d);
        l.font->local = true;
        l.font->pending = true;
    }
}

// Widths at the virtual font's size, escapements rounded as PXL's are.
void setwidths(const font_entry* f, vfont& vf) {
    for (vfchar& ch : vf.ch) {
        if (!ch.present) continue;
        ch.tfmw = fixscale(ch.tfm, f->scaledsize);
        ch.dxp = halfup16(static_cast<double>(ch.tfmw) * dv.conv);
    }
}

void setfilename(font_entry* f, const std::string& path) {
    size_t n = std::min(path.size(), sizeof f->filename - 1);
    std::memcpy(f->filename, path.data(), n);
    f->filename[n] = '\0';
}

}   // namespace

std::vector<uint8_t> readall(FILE* fp) {
    std::vector<uint8_t> bytes;
    uint8_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

int32_t vfdesign(int32_t d) {
    // One point is 254e5 / 7227 x den / num DVI units: 2^16 for TeX's units.
    if (dv.dvinum == 0 || dv.dviden == 0) return d / 16;
    double units = static_cast<double>(d) / 1048576.0 * 254e5 / 7227.0 * dv.dviden / dv.dvinum;
    double t = std::trunc(units + (units < 0 ? -0.5 : 0.5));
    if (!(std::fabs(t) < 2147483647.0)) return d / 16;
    return static_cast<int32_t>(t);
}

// A name that could lead out of the font directory is not looked up here
// either; the bitmap search refuses it with its message.
bool vfload(font_entry* f) {
    if (!validfontname(f->fontname)) return false;
    fontfile ff = openvf(f);
    if (!ff.fp) return false;
    FILE* fp = ff.fp;
    setfilename(f, ff.path);
    std::unique_ptr<vfont> vf(new (std::nothrow) vfont());
    if (!vf) fail("readvf():  No allocable memory space left for a virtual font");
    std::vector<uint8_t> bytes = readall(fp);
    std::fclose(fp);
    vffault e = parsevf(std::move(bytes), *vf);
    if (e.damaged || selfref(f, *vf, e)) {
        damaged(f, e);
        return true;
    }
    f->format = fontformat::vf;
    checksumwarn(f, "readvf", vf->checksum);
    setwidths(f, *vf);
    definelocals(f, *vf);
    f->vf = vf.release();
    return true;
}
