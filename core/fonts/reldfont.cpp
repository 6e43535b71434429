// The loading step of a new font definition: the font's file made current,
// its format told by its first bytes, its directory read.
//
//   PK   pre[247] id[1]=89 ...
//   GF   pre[247] id[1]=131 ...
//   PXL  id[4]=1001 ...
#include "core/fonts/reldfont.h"

#include <cstdio>

#include "core/base/fault.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontread.h"
#include "core/fonts/gf.h"
#include "core/fonts/gfops.h"
#include "core/fonts/openfont.h"
#include "core/fonts/pk.h"
#include "core/fonts/pkops.h"
#include "core/fonts/pxl.h"
#include "core/fonts/vfload.h"

namespace {

// The first n bytes of the file as one big-endian number.
uint32_t lead(fontreader& rd, int n) {
    if (!fseekto(rd, 0)) return 0;
    return fuint(rd, n);
}

int readformat(font_entry* f) {
    fontreader rd;
    rd.fp = ft.fontfp;
    rd.font = f;
    if (lead(rd, 2) == (pkop::pk_pre << 8 | pkop::pk_id)) {
        f->format = fontformat::pk;
        f->charfn = charpk;
        return readpk(rd);
    }
    if (lead(rd, 2) == (gfop::pre << 8 | gfop::gf_id_byte)) {
        f->format = fontformat::gf;
        f->charfn = chargf;
        return readgf(rd);
    }
    if (lead(rd, 4) == PXLID) {
        f->format = fontformat::pxl;
        f->charfn = charpxl;
        return readpxl(rd);
    }
    return -1;
}

}   // namespace

// A font that has a VF file is virtual: by default the VF file is looked
// for first; FONTLIST may put VF after the bitmap formats, and then it is
// looked for only when the whole bitmap search found nothing.
int reldfont(font_entry* f) {
    if (f == nullptr) return 0;
    if (!sw.vfafter && vfload(f)) return 0;
    if (f != ft.lastfont) openfont(f, !sw.vfafter);
    if (ft.fontfp == nullptr) {
        if (sw.vfafter && !vfload(f)) nofontfile(f);
        return 0;
    }
    if (readformat(f) != 0)
        fail(strfmt("reldfont():  Font file [%s] is not a valid GF, PK, or PXL file", f->filename));
    return 0;
}

void loadlocal(font_entry* f) {
    if (!f->pending) return;
    f->pending = false;
    reldfont(f);
}
