#include "core/fonts/premake.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "core/base/switchstate.h"
#include "core/fonts/fontname.h"
#include "core/fonts/fontread.h"
#include "core/fonts/fontsource.h"
#include "core/fonts/kpsefont.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/vf.h"
#include "core/fonts/vfload.h"

namespace {

struct wanted {
    std::vector<fontrequest> fonts;
    std::set<std::pair<std::string, int>> seen;         // name and magnification asked for
    std::set<std::pair<std::string, int32_t>> vfread;   // virtual fonts at a size
};

std::vector<uint8_t> filebytes(const std::string& path) {
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return {};
    std::vector<uint8_t> bytes = readall(fp);
    std::fclose(fp);
    return bytes;
}

// A font at scaled size s and design size d: a virtual font (looked for
// first, unless FONTLIST puts VF last) gives its local fonts, any other
// its own file. Damaged VF files and names not looked up are the pages'
// to report.
void want(wanted& w, const std::string& name, int32_t s, int32_t d, int depth) {
    if (!validfontname(name)) return;
    if (!sw.vfafter) {
        std::string vfpath = kpsevfpath(name);
        if (!vfpath.empty()) {
            if (depth >= MAXVFDEPTH || !w.vfread.insert({name, s}).second) return;
            vfont vf;
            if (parsevf(filebytes(vfpath), vf).damaged) return;
            for (const vflocal& l : vf.fonts)
                if (l.arealen == 0) want(w, l.name, fixscale(l.s, s), vfdesign(l.d), depth + 1);
            return;
        }
    }
    int mag = stdmagnum(stdmagindex(static_cast<uint32_t>(fontmagof(s, d))));
    if (!w.seen.insert({name, mag}).second) return;
    w.fonts.push_back(fontrequest{name, fontformat::pk, mag, false, true});
}

}   // namespace

void premake(const std::vector<fontdef>& defs) {
    if (!canmake(fontformat::pk)) return;
    wanted w;
    for (const fontdef& d : defs)
        if (d.a == 0) want(w, std::string(d.name.data()), d.s, d.d, 0);
    kpsepremake(w.fonts);
}
