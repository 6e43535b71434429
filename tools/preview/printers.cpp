#include "tools/preview/printers.h"

// Ink diameters: a 24-pin head has pins about 0.2 mm across and the ribbon
// spreads each strike to about 0.3 mm; the 9-pin head's pins are larger
// (about 0.3 mm), spread to 0.35 mm. Both are large enough that a run the
// printer fires as dot, gap, dot, gap (tshdrv's and necdrv's adjacent-dot
// suppression) closes into a solid line, as it does on paper.
const printer printers[] = {
    {"tos", "tos", "Toshiba P-1351 (tshdrv), 180 x 180 dpi, 24 pins", 180, 180, 0.30,
     family::toshiba},
    {"eps", "eps", "Epson 9-pin family (epsdrv), 240 x 216 dpi", 240, 216, 0.35, family::epson},
    {"nec", "", "NEC P-2200 (necdrv), 360 x 180 dpi, 24 pins", 360, 180, 0.30, family::nec},
    {"nec180", "", "NEC P-2200 (necdrv -h), 180 x 180 dpi, 24 pins", 180, 180, 0.30, family::nec},
};
const int nprinters = sizeof printers / sizeof printers[0];

const printer* findprinter(const std::string& name) {
    for (const printer& p : printers)
        if (name == p.name) return &p;
    return nullptr;
}

const printer* printerfor(const std::string& path) {
    size_t dot = path.rfind('.'), slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    std::string ext = path.substr(dot + 1);
    for (const printer& p : printers)
        if (*p.ext && ext == p.ext) return &p;
    return nullptr;
}

const char* progext(family kind) {
    return kind == family::toshiba ? "tos" : kind == family::epson ? "eps" : "nec";
}
