// The DVI page interpreter: one page from its bop to its eop, and the
// packets of virtual characters, which are DVI commands too.
//
// Every opcode is looked up in a table (dvicmds.h) that says how many
// parameter bytes follow and whether they are signed, then handled by
// meaning. A page reads the DVI file; a packet reads its bytes in memory,
// with its moves and rules in units of the virtual font's size and its font
// numbers those of the virtual font's local fonts.
#include "core/render/page.h"

#include <cstdio>
#include <string>

#include "core/base/byteread.h"
#include "core/base/dvicmds.h"
#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/base/finishrun.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/fonts/fontdef.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontread.h"
#include "core/fonts/reldfont.h"
#include "core/fonts/vf.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"
#include "core/render/setchar.h"
#include "core/render/special.h"

namespace {

constexpr int STACKSIZE = 100;
// A \special up to 64 KiB is taken whole: PostScript cut short is broken.
constexpr int32_t SPECIALMAX = 65536;

struct optable {
    opinfo op[256];
    constexpr optable() : op() {
        for (int o = 0; o < 256; ++o) op[o] = dvicmd(o);
    }
};
constexpr optable ops;

struct stackentry {
    int32_t h;
    int16_t hh;
    int32_t v;
    int16_t vv;
    int32_t w, x, y, z;
};

// Where the commands come from: the DVI file, or a packet in memory. Past
// the end of either every byte reads as all ones, as the reading primitives
// give at the end of a file.
struct cmdsource {
    FILE* fp = nullptr;
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
};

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

// What one call of prtpage, or one packet, keeps to itself.
struct pagecall {
    cmdsource src;
    const vfont* vf = nullptr;   // the packet's virtual font, or null on a page
    int32_t size = 0;            // its scaled size: packet dimensions are fix_words of it
    int32_t w = 0, x = 0, y = 0, z = 0;
    int depth = 0;
    bool bopseen = false;
    stackentry stack[STACKSIZE];
};

// Returns false when this bop ends the page: a page that runs into the next
// page's bop is not printed.
bool dobop(pagecall& pc) {
    if (pc.bopseen) return false;
    pc.bopseen = true;
    int32_t counts[10];
    for (int32_t& c : counts) c = srcsint(pc.src, 4);
    setcounts(counts);
    clearbmap();
    if (!sw.quiet) std::fputs(strfmt("{%s}", cntrstr()).c_str(), stderr);
    srcuint(pc.src, 4);   // the previous bop: the page table has it already
    pc.w = pc.x = pc.y = pc.z = 0;
    pg.h = pg.v = 0;
    pg.hh = dv.hhorigin;
    pg.vv = dv.vvorigin;
    pc.depth = 0;
    ft.curfont = nullptr;
    return true;
}

void dopush(pagecall& pc) {
    if (pc.depth >= STACKSIZE) fatalerr("prtpage():  stack overflow");
    pc.stack[pc.depth++] = {pg.h, pg.hh, pg.v, pg.vv, pc.w, pc.x, pc.y, pc.z};
}

void dopop(pagecall& pc) {
    if (pc.depth <= 0) fatalerr("prtpage():  stack underflow");
    const stackentry& s = pc.stack[--pc.depth];
    pg.h = s.h;
    pg.hh = s.hh;
    pg.v = s.v;
    pg.vv = s.vv;
    pc.w = s.w;
    pc.x = s.x;
    pc.y = s.y;
    pc.z = s.z;
}

// A length of 2^31 or more cannot come from TeX: the bytes after it cannot
// be trusted to be commands, so the run stops. A shorter string is read to
// its end, or to the end of the file if that comes first.
void doxxx(pagecall& pc, uint32_t len) {
    if (len > (uint32_t)INT32_MAX)
        fatalerr(strfmt(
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
}

void dofntdef(int32_t k) {
    if (sw.preload)
        skipfdef(k);
    else
        readfont(k);
}

[[noreturn]] void dopost() {
    devend();
    dviterm();
    finishrun();
}

// A packet's dimensions are fix_words of its virtual font's size.
int32_t dim(const pagecall& pc, int32_t d) { return pc.vf ? fixscale(d, pc.size) : d; }

void readrule(pagecall& pc, int32_t& a, int32_t& b) {
    a = dim(pc, srcsint(pc.src, 4));
    b = dim(pc, srcsint(pc.src, 4));
}

// In a packet, font numbers are those of the virtual font's local fonts;
// the packet was checked when the font was read, so every number is one.
void selectfont(const pagecall& pc, int32_t k) {
    if (!pc.vf) {
        setfntnm(k);
        return;
    }
    const vflocal* l = vflocalfont(*pc.vf, k);
    if (l) uselocal(l->font);
}

// Returns false when the page has ended.
bool step(pagecall& pc, int o) {
    const opinfo& oi = ops.op[o];
    if (pc.vf && !inpacket(oi.kind)) return false;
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
    case SETCHAR: setchar((uint32_t)o, true); break;
    case SET: setchar(u, true); break;
    case PUT: setchar(u, false); break;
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
    case EOP: prtbmap(); return false;
    case PUSH: dopush(pc); break;
    case POP: dopop(pc); break;
    case RIGHT: movehoriz(p); break;
    case WMOVE:
        if (oi.len > 0) pc.w = p;
        movehoriz(pc.w);
        break;
    case XMOVE:
        if (oi.len > 0) pc.x = p;
        movehoriz(pc.x);
        break;
    case DOWN: movevert(p); break;
    case YMOVE:
        if (oi.len > 0) pc.y = p;
        movevert(pc.y);
        break;
    case ZMOVE:
        if (oi.len > 0) pc.z = p;
        movevert(pc.z);
        break;
    case FNTNUM: selectfont(pc, o - dviop::fnt_num_0); break;
    case FNT: selectfont(pc, (int32_t)u); break;
    case XXX: doxxx(pc, u); break;
    case FNTDEF: dofntdef((int32_t)u); break;
    case PRE: fatalerr("prtpage():  PRE occurs within file");
    case POST: dopost();
    case POSTPOST: fatalerr("prtpage():  POST_POST with no preceding POST");
    case UNDEFINED: fatalerr(strfmt("prtpage():  %d is an undefined command", o));
    }
    return true;
}

}   // namespace

// At the end of the file every read gives all ones, so the next opcode is
// 255 and the page stops as an undefined command instead of running on.
// Most of a page's bytes are set_char_0 to set_char_127, each a whole command
// by itself: those go to setchar at once, the rest through step.
void prtpage(int32_t bop) {
    std::fseek(dv.dvistream, bop, SEEK_SET);
    pagecall pc;
    pc.src.fp = dv.dvistream;
    for (;;) {
        int o = (int)((uint32_t)getc_unlocked(pc.src.fp) & 0xffu);
        if (o < dviop::set1) {
            setchar((uint32_t)o, true);
            continue;
        }
        if (!step(pc, o)) return;
    }
}

// The packet starts in the virtual font's first local font, with w, x, y,
// z at 0 and its own stack; the reference point and the current font are
// given back as they were, whatever the packet did.
void runpacket(const vfont& vf, const vfchar& ch, int32_t size) {
    int32_t h = pg.h, v = pg.v;
    int16_t hh = pg.hh, vv = pg.vv;
    font_entry* f = ft.curfont;
    pagecall pc;
    pc.src.p = vf.bytes.data() + ch.at;
    pc.src.end = pc.src.p + ch.len;
    pc.vf = &vf;
    pc.size = size;
    ft.curfont = nullptr;
    if (!vf.fonts.empty()) uselocal(vf.fonts.front().font);
    while (pc.src.p < pc.src.end && step(pc, *pc.src.p++)) {}
    pg.h = h;
    pg.v = v;
    pg.hh = hh;
    pg.vv = vv;
    ft.curfont = f;
}
