// Characters, rules and font selection: what the interpreter calls for
// everything that puts ink on the page from our fonts or changes the font.
#include "core/render/setchar.h"

#include <cmath>
#include <cstdio>

#include "core/base/buildconst.h"
#include "core/base/byteread.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/render/composite.h"
#include "core/render/pagegfx.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"

static bool printable(int c) { return c >= 32 && c <= 126; }

// The characters of a virtual character's packet are indented under it.
static std::string indent() { return std::string(2 * (size_t)pg.vfdepth, ' '); }

// setchar('A'<65>) (hh,vv) = (10,20) font name <cmr10>
// A virtual character's line ends in " virtual".
__attribute__((noinline, cold)) static void tracechar(int c) {
    std::string shown = printable(c) ? std::string(1, (char)c) : strfmt("\\%03o", c);
    std::fputs(strfmt("%ssetchar('%s'<%d>) (hh,vv) = (%ld,%ld) font name <%s>%s\r\n",
                      indent().c_str(), shown.c_str(), c, (long)pg.hh, (long)pg.vv,
                      pg.font->fontname, pg.font->vf ? " virtual" : "")
                   .c_str(),
               stderr);
}

// Rules inside packets, so that a virtual character's whole expansion shows.
__attribute__((noinline, cold)) static void tracerule(int32_t a, int32_t b) {
    std::fputs(strfmt("%ssetrule(%ld,%ld) (hh,vv) = (%ld,%ld)\r\n", indent().c_str(), (long)a,
                      (long)b, (long)pg.hh, (long)pg.vv)
                   .c_str(),
               stderr);
}

__attribute__((noinline, cold)) static void traceoffpage(int c) {
    std::fputs(strfmt("setchar(): Char %c [10#%3d 8#%03o 16#%02x] off page.\r\n",
                      printable(c) ? c : '?', c, c, c)
                   .c_str(),
               stderr);
}

// Only the reference point and the escapement are tested; the column test
// is unsigned, so a point left of the page fails it as well.
static bool onpage(const char_entry& e) {
    uint16_t right = (uint16_t)wrap16((int)pg.hh - e.xoffp + e.dxp);
    return right <= (uint16_t)bc.pagew && pg.hh >= 0 && pg.vv <= bc.pageh && pg.vv >= 0;
}

static void drawchar(int c, const char_entry& e) {
    if (onpage(e)) {
        pg.xcp = pg.hh;
        pg.ycp = wrap16(bc.pageh - pg.vv);
        // Drawn, but cut by an edge of the page: partly off it.
        if (!dispchar((uint8_t)c)) pg.offchars++;
    } else {
        pg.offchars++;
        if ((sw.debug & DBG_OFFPAGE) && !sw.quiet) traceoffpage(c);
    }
}

// A character that a picture's PostScript has moved (a TikZ node), or one
// set in white: drawn where dvips would draw it, the position itself
// unchanged; a white one clears its dots when the page's pictures are in.
static void movedchar(int c, const char_entry& e) {
    int hh = pg.hh, vv = pg.vv;
    gfxshift(hh, vv);
    int16_t keeph = pg.hh, keepv = pg.vv;
    pg.hh = sat16(hh);
    pg.vv = sat16(vv);
    if (gx.white && onpage(e))
        gfxwhite((uint8_t)c, pg.hh, pg.vv);
    else
        drawchar(c, e);
    pg.hh = keeph;
    pg.vv = keepv;
}

// Without a selected font there is nothing to draw and no width to move by:
// the character is skipped. A virtual font's character is left to its
// packet: false says so.
bool setchar(uint32_t code, bool adv) {
    int c = (int)(code & 0xffu);
    if (pg.font == nullptr) return true;
    if (sw.debug & DBG_SETCHAR) tracechar(c);
    if (pg.font->vf) return false;
    const char_entry& e = pg.font->ch[c];
    if (gx.dirty || gx.moved || gx.white)
        movedchar(c, e);
    else
        drawchar(c, e);
    if (adv) advance(e.tfmw, e.dxp);
    return true;
}

// Rounded up, so that every rule of positive size is at least one pixel.
// A size beyond 2^63 pixels stays saturated rather than overflow.
int16_t rulesize(int32_t d, double f) {
    double p = (double)d * f;
    int64_t t = trunc64(p);
    return wrap16(p > (double)t && t < INT64_MAX ? t + 1 : t);
}

// A rule's side in pixels as it would be drawn without the 16 bits of the
// page's positions: a rule too big for them cannot lie on the page.
static int64_t fullsize(int32_t d, double f) {
    double p = std::ceil((double)d * f);
    return p > 1e15 ? INT64_C(1000000000000000) : (int64_t)p;
}

// Wholly or partly off the page: some of its rows or columns are not drawn.
static bool ruleoff(int32_t a, int32_t b) {
    int64_t x = pg.hh, y = (int64_t)bc.pageh - pg.vv;
    return x < 0 || y < 0 || x + fullsize(b, dv.conv) > bc.pagew ||
           y + fullsize(a, dv.vconv) > bc.pageh;
}

void dorule(int32_t a, int32_t b, bool adv) {
    if ((sw.debug & DBG_SETCHAR) && pg.vfdepth > 0) tracerule(a, b);
    if (a > 0 && b > 0 && gx.tinted) {
        gfxrule(rulesize(b, dv.conv), rulesize(a, dv.vconv));
    } else if (a > 0 && b > 0) {
        if (ruleoff(a, b)) pg.offrules++;
        int hh = pg.hh, vv = pg.vv;
        if (gx.dirty || gx.moved) gfxshift(hh, vv);
        rulefill(sat16(hh), wrap16(bc.pageh - vv), rulesize(b, dv.conv), rulesize(a, dv.vconv));
    }
    if (adv) advance(b, rulesize(b, dv.conv));
}

// The newest definition of a number wins; the local fonts of virtual fonts
// have numbers of their own and are never selected by the page.
bool setfntnm(int32_t k) {
    for (font_entry* f = ft.fonthead; f != nullptr; f = f->next) {
        if (f->fontnum == k && !f->local) {
            pg.font = f;
            return true;
        }
    }
    return false;
}

// fnt_def k[1..4] c[4] s[4] d[4] a[1] l[1] n[a+l]
// The font number is already read. Every name byte is read, however long
// the area and name are together, so the stream keeps its place.
void skipfdef(int32_t) {
    char scratch[256];
    getuint(dv.dvistream, 4);
    getuint(dv.dvistream, 4);
    getuint(dv.dvistream, 4);
    int a = (int)(getuint(dv.dvistream, 1) & 0xffu);
    int l = (int)(getuint(dv.dvistream, 1) & 0xffu);
    int left = a + l;
    while (left > 0) {
        int n = left < 255 ? left : 255;
        readstr(dv.dvistream, scratch, n);
        left -= n;
    }
}
