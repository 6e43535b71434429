// PXL font files, 32-bit big-endian words throughout:
//
//   id[4]=1001
//   rasters: hp rows of (wp + 31) / 32 words each, the leftmost pixel in the
//     top bit of a word, rows padded with 0 bits
//   directory at word dirptr, 128 entries of 16 bytes:
//     wp[2] hp[2] xoff[2] yoff[2] rasterptr[4] (a word address) tfmw[4]
//   trailer, the last 20 bytes: checksum[4] mag[4] designsize[4] dirptr[4] id[4]=1001
//
// The directory holds codes 0 to 127 only; codes 128 to 255 of a PXL font
// stay absent (blank, no escapement).
#include "core/fonts/pxl.h"

#include <cstdint>
#include <cstdio>

#include "core/base/bitmasks.h"
#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontread.h"

namespace {

int pxlwarn(const std::string& msg) {
    warnmsg(msg);
    return -1;
}

void readentry(fontreader& rd, char_entry& e) {
    e.wp = wrap16(fuint(rd, 2));
    e.hp = wrap16(fuint(rd, 2));
    e.xoffp = wrap16(fsint(rd, 2));
    e.yoffp = wrap16(fsint(rd, 2));
    int64_t pos = int64_t(fsint(rd, 4)) * 4;
    e.fontpos = pos >= 0 && pos <= INT32_MAX ? static_cast<int32_t>(pos) : -1;
    e.tfmw = tfmwidth(rd, fsint(rd, 4));
    e.dx = e.dy = 0;
    e.dxp = halfup16(e.tfmw * dv.conv);
    e.usecount = 0;
    e.raster = nullptr;
}

// Bits beyond wp in a row's last word stay 0, whatever the file holds there.
void clearpad(fontreader& rd, int32_t wp) {
    int tail = wp % 32;
    if (tail != 0) rd.rowbuf[rd.rowwords - 1] &= ~tailmask(tail);
}

}   // namespace

int readpxl(fontreader& rd) {
    if (std::fseek(rd.fp, -20, SEEK_END) != 0)
        return pxlwarn(strfmt("readpxl():  %s failed--PXL font file may be empty", bc.seekname));
    font_entry* f = rd.font;
    checksumwarn(rd.font, "readpxl", fuint(rd, 4));
    f->filemag = fsint(rd, 4);
    f->filedesign = fsint(rd, 4);
    if (!fseekto(rd, int64_t(fsint(rd, 4)) * 4))
        return pxlwarn(
            strfmt("readpxl():  %s did not find PXL font file character directory", bc.seekname));
    for (int c = 0; c < PXLCHARS; ++c) readentry(rd, f->ch[c]);
    return 0;
}

int charpxl(fontreader& rd, int c, rowstore store) {
    bool known = c >= 0 && c <= 255;
    const char_entry& e = rd.font->ch[known ? c : 0];
    if (known && (e.wp <= 0 || e.hp <= 0)) return 0;
    if (!known || e.fontpos < 0)
        return pxlwarn("charpxl():  Requested character not found in PXL font file");
    if (!fseekto(rd, e.fontpos))
        return pxlwarn(
            strfmt("charpxl():  %s failure for PXL font file character raster", bc.seekname));
    if (store == nullptr) return 0;
    if (!rowfits(e.wp))
        return pxlwarn(
            strfmt("charpxl():  PXL font file character %d is %d pixels wide, more than my %d", c,
                   e.wp, ROWBUFPIXELS));
    rd.rowwords = rowwidth(e.wp);
    for (int r = 0; r < e.hp; ++r) {
        for (int w = 0; w < rd.rowwords; ++w) rd.rowbuf[w] = fuint(rd, 4);
        if (fateof(rd)) return pxlwarn("charpxl():  Bad PXL font file--fewer bits than required");
        clearpad(rd, e.wp);
        store(rd, c, r);
    }
    return 0;
}
