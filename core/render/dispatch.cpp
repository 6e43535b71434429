// One DVI command carried out, for a page and for a packet alike.
//
// Every opcode is looked up in a table (dvicmds.h) that says how many
// parameter bytes follow and whether they are signed, then handled by
// meaning. A page reads the DVI file; a packet reads its bytes in memory,
// with its moves and rules in units of the virtual font's size and its font
// numbers those of the virtual font's local fonts.
#include "core/render/dispatch.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/base/byteread.h"
#include "core/base/dvicmds.h"
#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/fonts/fontdef.h"
#include "core/fonts/fontread.h"
#include "core/fonts/reldfont.h"
#include "core/fonts/vf.h"
#include "core/render/pagebitmap.h"
#include "core/render/pagegfx.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"
#include "core/render/setchar.h"
#include "core/render/special.h"

namespace {

struct optable {
    opinfo op[256];
    constexpr optable() : op() {
        for (int o = 0; o < 256; ++o) op[o] = dvicmd(o);
    }
};
constexpr optable ops;

int srcbyte(cmdsource& s) {
    if (s.fp) return std::getc(s.fp);
    return s.p < s.end ? *s.p++ : EOF;
}

uint32_t srcuint(cmdsource& s, int n) {
    if (s.fp) return getuint(s.fp, n);
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | (uint32_t)(srcbyte(s) & 0xff);
    return v;
}

int32_t srcsint(cmdsource& s, int n) {
    if (s.fp) return getsint(s.fp, n);
    uint32_t v = srcuint(s, n);
    if (n > 0 && n < 4 && (v & (UINT32_C(1) << (8 * n - 1)))) v |= ~((UINT32_C(1) << (8 * n)) - 1);
    return (int32_t)v;
}

// A page that runs into the next page's bop is cut there, not printed.
met dobop(pagecall& pc) {
    if (pc.bopseen) return met::cut;
    pc.bopseen = true;
    int32_t counts[10];
    for (int32_t& c : counts) c = srcsint(pc.src, 4);
    setcounts(counts);
    pageclear();
    gfxbop();
    if (!sw.quiet) std::fputs(strfmt("{%s}", cntrstr()).c_str(), stderr);
    srcuint(pc.src, 4);   // the previous bop: the page table has it already
    pc.w = pc.x = pc.y = pc.z = 0;
    pg.h = pg.v = 0;
    pg.hh = dv.hhorigin;
    pg.vv = dv.vvorigin;
    pc.depth = 0;
    pg.font = nullptr;
    pg.offchars = pg.offrules = 0;
    return met::more;
}

// The commands after a fault cannot be trusted: the loop stops at it.
met badop(pagecall& pc, std::string why) {
    pc.why = std::move(why);
    return met::bad;
}

met dopush(pagecall& pc) {
    if (pc.depth >= STACKSIZE) return badop(pc, "prtpage():  stack overflow");
    pc.stack[pc.depth++] = {pg.h, pg.hh, pg.v, pg.vv, pc.w, pc.x, pc.y, pc.z};
    return met::more;
}

met dopop(pagecall& pc) {
    if (pc.depth <= 0) return badop(pc, "prtpage():  stack underflow");
    const stackentry& s = pc.stack[--pc.depth];
    pg.h = s.h;
    pg.hh = s.hh;
    pg.v = s.v;
    pg.vv = s.vv;
    pc.w = s.w;
    pc.x = s.x;
    pc.y = s.y;
    pc.z = s.z;
    return met::more;
}

// A length of 2^31 or more cannot come from TeX: the bytes after it cannot
// be trusted to be commands, so the run stops. A shorter string is read to
// its end, or to the end of the file if that comes first.
met doxxx(pagecall& pc, uint32_t len) {
    if (len > (uint32_t)INT32_MAX)
        return badop(
            pc,
            strfmt(
                "prtpage():  \\special{} string of %lu characters cannot be read -- DVI file is damaged",
                (unsigned long)len));
    int32_t n = (int32_t)len;
    if (n > SPECIALMAX)
        warnmsg(strfmt(
            "prtpage():  \\special{} string of %d characters longer than DVI driver limit of %d -- truncated.",
            (int)n, SPECIALMAX));
    // One buffer serves every special: a special is done with before the
    // packet of a virtual character that could hold the next one runs.
    static std::string specbuf;
    specbuf.clear();
    for (int32_t i = 0; i < n; ++i) {
        int ch = srcbyte(pc.src);
        if (ch == EOF) break;
        if (i < SPECIALMAX) specbuf.push_back((char)ch);
    }
    special(specbuf);
    return met::more;
}

// A font the page defines becomes its current font; with the fonts loaded
// from the postamble (-p) the definition is only read past.
void dofntdef(int32_t k) {
    if (sw.preload)
        skipfdef(k);
    else
        pg.font = readfont(k);
}

// A packet's dimensions are fix_words of its virtual font's size.
int32_t dim(const pagecall& pc, int32_t d) { return pc.vf ? fixscale(d, pc.size) : d; }

void readrule(pagecall& pc, int32_t& a, int32_t& b) {
    a = dim(pc, srcsint(pc.src, 4));
    b = dim(pc, srcsint(pc.src, 4));
}

// w1..w4 (x, y, z alike) set the spacing and move by it; w0 moves by the
// spacing as it stands.
int32_t spacing(int32_t& reg, const opinfo& oi, int32_t p) {
    if (oi.len > 0) reg = p;
    return reg;
}

// In a packet, font numbers are those of the virtual font's local fonts;
// the packet was checked when the font was read, so every number is one.
met selectfont(pagecall& pc, int32_t k) {
    if (!pc.vf) {
        if (setfntnm(k)) return met::more;
        return badop(pc, strfmt("setfntnm():  font %ld undefined", (long)k));
    }
    const vflocal* l = vflocalfont(*pc.vf, k);
    if (!l) return met::more;
    pg.font = l->font;
    loadlocal(l->font);
    return met::more;
}

}   // namespace

met setcode(pagecall& pc, uint32_t code, bool adv) {
    if (setchar(code, adv)) return met::more;
    pc.code = (int)(code & 0xffu);
    pc.adv = adv;
    return met::vchar;
}

met dispatch(pagecall& pc, int o) {
    const opinfo& oi = ops.op[o];
    if (pc.vf && !inpacket(oi.kind)) return met::cut;
    uint32_t u = 0;
    int32_t p = 0;
    if (oi.len > 0) {
        if (oi.sign)
            p = dim(pc, srcsint(pc.src, oi.len));
        else
            u = srcuint(pc.src, oi.len);
    }
    int32_t a, b;
    switch (oi.kind) {
    case SETCHAR: return setcode(pc, (uint32_t)o, true);
    case SET: return setcode(pc, u, true);
    case PUT: return setcode(pc, u, false);
    case SETRULE:
        readrule(pc, a, b);
        dorule(a, b, true);
        break;
    case PUTRULE:
        readrule(pc, a, b);
        dorule(a, b, false);
        break;
    case NOP: break;
    case BOP: return dobop(pc);
    case EOP: return met::eop;
    case PUSH: return dopush(pc);
    case POP: return dopop(pc);
    case RIGHT: movehoriz(p); break;
    case WMOVE: movehoriz(spacing(pc.w, oi, p)); break;
    case XMOVE: movehoriz(spacing(pc.x, oi, p)); break;
    case DOWN: movevert(p); break;
    case YMOVE: movevert(spacing(pc.y, oi, p)); break;
    case ZMOVE: movevert(spacing(pc.z, oi, p)); break;
    case FNTNUM: return selectfont(pc, o - dviop::fnt_num_0);
    case FNT: return selectfont(pc, (int32_t)u);
    case XXX: return doxxx(pc, u);
    case FNTDEF: dofntdef((int32_t)u); break;
    case PRE: return badop(pc, "prtpage():  PRE occurs within file");
    case POST: return met::post;
    case POSTPOST: return badop(pc, "prtpage():  POST_POST with no preceding POST");
    case UNDEFINED: return badop(pc, strfmt("prtpage():  %d is an undefined command", o));
    }
    return met::more;
}
