// Characters of virtual fonts. A packet may set characters of another
// virtual font; the nesting stops at MAXVFDEPTH, with one message per font,
// so a font that refers to itself in a circle cannot run away. Depth alone
// does not bound the work: a packet that sets many characters of a font
// whose packets do the same grows as their number to the tenth power, so a
// character of the page may draw at most MAXVFCHARS virtual characters.
#include "core/render/vfchar.h"

#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/vf.h"
#include "core/render/page.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"

namespace {

int depth = 0;
long drawn = 0;              // virtual characters drawn for the page's character
font_entry* top = nullptr;   // the font of the page's character

// Kept right on every way out of a packet, a fatal error's included.
struct nesting {
    nesting() { ++depth; }
    ~nesting() { --depth; }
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
    if (depth == 0) {
        top = f;
        drawn = 0;
    }
    if (top->vf->runaway) return false;
    if (depth >= MAXVFDEPTH) {
        toodeep(f, vf);
        return false;
    }
    if (++drawn > MAXVFCHARS) {
        runaway();
        return false;
    }
    return true;
}

}   // namespace

int vfdepth() { return depth; }

// Like every character, a virtual one moves the reference point by its own
// width in pixels (with drift correction), whether or not it drew anything.
void setvchar(int c, bool adv) {
    font_entry* f = ft.curfont;
    vfont& vf = *f->vf;
    const vfchar& ch = vf.ch[c];
    if (ch.present && mayexpand(f, vf)) {
        nesting in;
        runpacket(vf, ch, f->scaledsize);
    }
    ft.curfont = f;
    if (adv) advance(ch.tfmw, ch.dxp);
}
