// The DVI page interpreter: one page from its bop to its eop. Each command
// is carried out by dispatch; a character of a virtual font comes back from
// it to be drawn here by its packet (setvchar), so that the packets, which
// are DVI commands too, run through the same dispatch without it calling
// back into them.
#include "core/render/page.h"

#include <cstdio>

#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/base/finishrun.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/render/dispatch.h"
#include "core/render/setchar.h"
#include "core/render/vfchar.h"

namespace {

[[noreturn]] void dopost() {
    devend();
    dviterm();
    finishrun();
}

}   // namespace

// At the end of the file every read gives all ones, so the next opcode is
// 255 and the page stops as an undefined command instead of running on.
// Most of a page's bytes are set_char_0 to set_char_127, each a whole command
// by itself: those go to setchar at once, the rest through dispatch.
void prtpage(int32_t bop) {
    std::fseek(dv.dvistream, bop, SEEK_SET);
    pagecall pc;
    pc.src.fp = dv.dvistream;
    for (;;) {
        int o = (int)((uint32_t)getc_unlocked(pc.src.fp) & 0xffu);
        met m = o < dviop::set1 ? setcode(pc, (uint32_t)o, true) : dispatch(pc, o);
        if (m == met::vchar) m = setvchar(pc.code, pc.adv);
        if (m == met::more) continue;
        if (m == met::eop) prtbmap();
        if (m == met::post) dopost();
        return;
    }
}
