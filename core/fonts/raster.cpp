// Character rasters: allocated when a character is first drawn and filled
// row by row by its font's loader through its reader's rowbuf and storerow.
#include "core/fonts/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/bitmasks.h"
#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"

rasterstate rs;

namespace {

// A character too wide for rowbuf cannot be decoded; it is reported once
// and made blank (its escapement stays, so the text around it keeps its place).
bool toowide(font_entry* f, int c, char_entry& ce) {
    if (rowfits(ce.wp)) return false;
    warnmsg(
        strfmt("loadchar():  Character %d in font file [%s] is %d pixels wide; "
               "at most %d fit, so it is left blank",
               c, f->filename, ce.wp, ROWBUFPIXELS));
    ce.wp = 0;
    ce.hp = 0;
    return true;
}

void addused(int64_t n) {
    int64_t used = static_cast<int64_t>(rs.rasterused) + n;
    rs.rasterused = static_cast<int32_t>(std::min<int64_t>(used, INT32_MAX));
}

// The bits right of the last pixel in a row's last word are kept clear, so
// that nothing a font file carries there (PXL padding, a GF paint past its
// box) is ever drawn.
uint32_t lastmask(int wp) {
    int used = wp % 32;
    return used == 0 ? 0xFFFFFFFFu : ~tailmask(used);
}

}   // namespace

void loadchar(font_entry* f, int c) {
    if (!f || c < 0 || c > 255) return;
    char_entry& ce = f->ch[c];
    if (ce.wp <= 0 || ce.hp <= 0 || ce.raster) return;
    if (toowide(f, c, ce)) return;
    int64_t n = static_cast<int64_t>(rowwidth(ce.wp)) * ce.hp;
    ce.raster = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(n), sizeof(uint32_t)));
    if (!ce.raster)
        fail(strfmt(
            "loadchar():  Could not allocate %ld words of raster space--used %ld words so far",
            static_cast<long>(n), static_cast<long>(rs.rasterused)));
    ce.usecount = 0;
    addused(n);
    if (f != ft.lastfont) openfont(f);
    if (!ft.fontfp || !f->charfn) return;
    fontreader rd;
    rd.fp = ft.fontfp;
    rd.font = f;
    f->charfn(rd, c, storerow);
}

void storerow(fontreader& rd, int c, int r) {
    font_entry* f = rd.font;
    if (!f || c < 0 || c > 255) return;
    char_entry& ce = f->ch[c];
    // A malformed font may deliver more rows than its box has: they are dropped.
    if (!ce.raster || r < 0 || r >= ce.hp) return;
    int w = rowwidth(ce.wp);
    int n = std::min({w, rd.rowwords, ROWBUFWORDS});
    uint32_t* row = ce.raster + static_cast<size_t>(bc.halfraster ? r / 2 : r) * w;
    bool merge = bc.halfraster && (r % 2) == 1;
    for (int i = 0; i < n; ++i) row[i] = merge ? row[i] | rd.rowbuf[i] : rd.rowbuf[i];
    if (n == w) row[w - 1] &= lastmask(ce.wp);
}

void clearrasters() { rs.rasterused = 0; }
