// Characters of virtual fonts. A packet may set characters of another
// virtual font; the nesting stops at MAXVFDEPTH, with one message per font,
// so a font that refers to itself in a circle cannot run away.
#include "core/render/vfchar.h"

#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/vf.h"
#include "core/render/page.h"
#include "core/render/pagestate.h"
#include "core/render/setchar.h"

namespace {

int depth = 0;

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
    warnmsg(strfmt("setchar():  Virtual font [%s] nests virtual characters more than %d deep; "
                   "its characters at that depth are left blank",
                   f->fontname, MAXVFDEPTH));
}

}  // namespace

int vfdepth() { return depth; }

// Like every character, a virtual one moves the reference point by its own
// width in pixels (with drift correction), whether or not it drew anything.
void setvchar(int c, bool adv) {
    font_entry* f = ft.curfont;
    vfont& vf = *f->vf;
    const vfchar& ch = vf.ch[c];
    if (ch.present) {
        if (depth >= MAXVFDEPTH) {
            toodeep(f, vf);
        } else {
            nesting in;
            runpacket(vf, ch, f->scaledsize);
        }
    }
    ft.curfont = f;
    if (adv) advance(ch.tfmw, ch.dxp);
}
