// Characters of virtual fonts. A packet may set characters of another
// virtual font; the nesting stops at MAXVFDEPTH, with one message per font,
// so a font that refers to itself in a circle cannot run away. Depth alone
// does not bound the work: a packet that sets many characters of a font
// whose packets do the same grows as their number to the tenth power, so a
// character of the page may draw at most MAXVFCHARS virtual characters.
#include "core/render/vfchar.h"

#include <utility>

#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/reldfont.h"
#include "core/fonts/vf.h"
#include "core/render/dispatch.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"

namespace {

long drawn = 0;              // virtual characters drawn for the page's character
font_entry* top = nullptr;   // the font of the page's character

// Kept right on every way out of a packet, a fatal error's included.
struct nesting {
    nesting() { ++pg.vfdepth; }
    ~nesting() { --pg.vfdepth; }
    nesting(const nesting&) = delete;
    nesting& operator=(const nesting&) = delete;
};

void toodeep(font_entry* f, vfont& vf) {
    if (vf.deepwarned) return;
    vf.deepwarned = true;
    warnmsg(
        strfmt("setchar():  Virtual font [%s] nests virtual characters more than %d deep; "
               "its characters at that depth are left blank",
               f->fontname, MAXVFDEPTH));
}

void runaway() {
    vfont& vf = *top->vf;
    vf.runaway = true;
    warnmsg(strfmt(
        "setchar():  Virtual font [%s] draws more than %ld virtual characters for one character; "
        "its characters are left blank",
        top->fontname, MAXVFCHARS));
}

// Whether the packet is drawn; the page's character starts the count.
bool mayexpand(font_entry* f, vfont& vf) {
    if (pg.vfdepth == 0) {
        top = f;
        drawn = 0;
    }
    if (top->vf->runaway) return false;
    if (pg.vfdepth >= MAXVFDEPTH) {
        toodeep(f, vf);
        return false;
    }
    if (++drawn > MAXVFCHARS) {
        runaway();
        return false;
    }
    return true;
}

// The packet starts in the virtual font's first local font, with w, x, y,
// z at 0 and its own stack; the reference point and the current font are
// given back as they were, whatever the packet did. A character of another
// virtual font in it is drawn here in turn, each one a packet deeper. A
// fault in the packet is the page's: its message goes to the caller's call.
met runpacket(const vfont& vf, const vfchar& ch, int32_t size, pagecall& caller) {
    int32_t h = pg.h, v = pg.v;
    int16_t hh = pg.hh, vv = pg.vv;
    font_entry* f = pg.font;
    pagecall pc;
    pc.src.p = vf.bytes.data() + ch.at;
    pc.src.end = pc.src.p + ch.len;
    pc.vf = &vf;
    pc.size = size;
    pg.font = nullptr;
    if (!vf.fonts.empty()) {
        pg.font = vf.fonts.front().font;
        loadlocal(pg.font);
    }
    met m = met::more;
    while (m == met::more && pc.src.p < pc.src.end) {
        m = dispatch(pc, *pc.src.p++);
        if (m == met::vchar) m = setvchar(pc);
    }
    pg.h = h;
    pg.v = v;
    pg.hh = hh;
    pg.vv = vv;
    pg.font = f;
    if (m != met::bad) return met::more;
    caller.why = std::move(pc.why);
    return met::bad;
}

}   // namespace

// Like every character, a virtual one moves the reference point by its own
// width in pixels (with drift correction), whether or not it drew anything.
met setvchar(pagecall& pc) {
    font_entry* f = pg.font;
    vfont& vf = *f->vf;
    const vfchar& ch = vf.ch[pc.code];
    met m = met::more;
    if (ch.present && mayexpand(f, vf)) {
        nesting in;
        m = runpacket(vf, ch, f->scaledsize, pc);
    }
    if (m == met::bad) return m;
    pg.font = f;
    if (pc.adv) advance(ch.tfmw, ch.dxp);
    return met::more;
}
