// One line per font on standard output:
//   cmr10 [mag 833] 167 dpi: /path/of/the/file
// with "made by mktexpk in mode toshiba when printed", "(nearest neighbor,
// mag 792)" after a neighbour's file, "refused" or "missing" instead.
// Nothing is made, and the substitution file is not read.
#include "programs/dotfonts/fontlook.h"

#include <cstdio>
#include <string>

#include "core/base/buildconst.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/fontname.h"
#include "core/fonts/fontsource.h"
#include "core/fonts/magfamily.h"

namespace {

// The file of the font at magnification number m in the first format of
// FONTLIST that has one, or empty.
std::string fileat(const neededfont& f, int m) {
    for (fontformat fmt : fontorder()) {
        fontfile ff = findfontfile(fontrequest{f.name, fmt, m, f.area, false});
        if (ff.fp) {
            std::fclose(ff.fp);
            return ff.path;
        }
    }
    return std::string();
}

std::string lookup(const neededfont& f) {
    if (!validfontname(f.name)) return "refused";
    std::string exact = fileat(f, f.mag);
    if (!exact.empty()) return exact;
    for (fontformat fmt : fontorder())
        if (canmake(fmt)) return strfmt("made by mktexpk in mode %s when printed", bc.mfmode);
    int i0 = stdmagindex(static_cast<uint32_t>(f.mag));
    for (int i : walkorder(i0)) {
        if (i == i0) continue;
        std::string near = fileat(f, stdmagnum(i));
        if (!near.empty())
            return strfmt("%s (nearest neighbor, mag %d)", near.c_str(), stdmagnum(i));
    }
    return "missing";
}

}   // namespace

int lookdpi(const neededfont& f) { return fontdpi(f.mag); }

int listall(const std::vector<neededfont>& fonts) {
    int status = 0;
    for (const neededfont& f : fonts) {
        std::string where = lookup(f);
        if (where == "missing" || where == "refused") status = 2;
        std::printf("%s [mag %d] %d dpi: %s\n", f.name.c_str(), f.mag, lookdpi(f), where.c_str());
    }
    return status;
}
