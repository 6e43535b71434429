// The DVI page interpreter: one page from its bop to its eop. Each command
// is carried out by dispatch; a character of a virtual font comes back from
// it to be drawn here by its packet (setvchar), so that the packets, which
// are DVI commands too, run through the same dispatch without it calling
// back into them. What ends the page goes back to the caller, which alone
// prints it, ends the document or the run.
#include "core/render/page.h"

#include <cstdio>
#include <utility>

#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/render/dispatch.h"
#include "core/render/pagegfx.h"
#include "core/render/vfchar.h"

// At the end of the file every read gives all ones, so the next opcode is
// 255 and the page stops as an undefined command instead of running on.
// Most of a page's bytes are set_char_0 to set_char_127, each a whole command
// by itself: those go to setcode at once, the rest through dispatch.
pagedone prtpage(int32_t bop) {
    std::fseek(dv.dvistream, bop, SEEK_SET);
    pagecall pc;
    pc.src.fp = dv.dvistream;
    for (;;) {
        int o = (int)((uint32_t)getc_unlocked(pc.src.fp) & 0xffu);
        met m = o < dviop::set1 ? setcode(pc, (uint32_t)o, true) : dispatch(pc, o);
        if (m == met::vchar) m = setvchar(pc);
        if (m == met::eop) gfxeop();
        if (m != met::more) return {m, std::move(pc.why)};
    }
}
