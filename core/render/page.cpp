// The DVI page interpreter: one page from its bop to its eop.
//
// Every opcode is looked up in a table that says how many parameter bytes
// follow and whether they are signed, then handled by meaning:
//   set_char_0..127, set1..4 c, set_rule a[4] b[4], put1..4 c, put_rule a b,
//   nop, bop c0[4]..c9[4] p[4], eop, push, pop, right1..4 b, w0, w1..4 b,
//   x0, x1..4 b, down1..4 a, y0, y1..4 a, z0, z1..4 a, fnt_num_0..63,
//   fnt1..4 k, xxx1..4 k x[k], fnt_def1..4 k c[4] s[4] d[4] a[1] l[1] n[a+l],
//   pre, post, post_post, 250..255 undefined.
#include "core/render/page.h"

#include <cstdio>

#include "core/base/byteread.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runend.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/fonts/fontentry.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"
#include "core/render/setchar.h"

namespace {

constexpr int STACKSIZE = 100;
constexpr int SPECIALMAX = 500;

enum opkind : uint8_t {
    SETCHAR, SET, SETRULE, PUT, PUTRULE, NOP, BOP, EOP, PUSH, POP,
    RIGHT, WMOVE, XMOVE, DOWN, YMOVE, ZMOVE, FNTNUM, FNT, XXX, FNTDEF,
    PRE, POST, POSTPOST, UNDEFINED
};

struct opinfo {
    opkind kind;
    uint8_t len;     // parameter bytes read before the handler runs
    bool sign;       // read with getsint rather than getuint
};

constexpr opinfo info(int o) {
    if (o < 128) return {SETCHAR, 0, false};
    if (o < 132) return {SET, (uint8_t)(o - 127), false};
    if (o == 132) return {SETRULE, 0, false};
    if (o < 137) return {PUT, (uint8_t)(o - 132), false};
    if (o == 137) return {PUTRULE, 0, false};
    if (o == 138) return {NOP, 0, false};
    if (o == 139) return {BOP, 0, false};
    if (o == 140) return {EOP, 0, false};
    if (o == 141) return {PUSH, 0, false};
    if (o == 142) return {POP, 0, false};
    if (o < 147) return {RIGHT, (uint8_t)(o - 142), true};
    if (o < 152) return {WMOVE, (uint8_t)(o - 147), true};
    if (o < 157) return {XMOVE, (uint8_t)(o - 152), true};
    if (o < 161) return {DOWN, (uint8_t)(o - 156), true};
    if (o < 166) return {YMOVE, (uint8_t)(o - 161), true};
    if (o < 171) return {ZMOVE, (uint8_t)(o - 166), true};
    if (o < 235) return {FNTNUM, 0, false};
    if (o < 239) return {FNT, (uint8_t)(o - 234), false};
    if (o < 243) return {XXX, (uint8_t)(o - 238), false};
    if (o < 247) return {FNTDEF, (uint8_t)(o - 242), false};
    if (o == 247) return {PRE, 0, false};
    if (o == 248) return {POST, 0, false};
    if (o == 249) return {POSTPOST, 0, false};
    return {UNDEFINED, 0, false};
}

struct optable {
    opinfo op[256];
    constexpr optable() : op() {
        for (int o = 0; o < 256; ++o) op[o] = info(o);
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

// What one call of prtpage keeps to itself.
struct pagecall {
    int32_t w = 0, x = 0, y = 0, z = 0;
    int depth = 0;
    bool bopseen = false;
    stackentry stack[STACKSIZE];
    char specbuf[SPECIALMAX + 1];
};

FILE* in() { return dv.dvistream; }

// Returns false when this bop ends the page: a page that runs into the next
// page's bop is not printed.
bool dobop(pagecall& pc) {
    if (pc.bopseen) return false;
    pc.bopseen = true;
    for (int i = 0; i < 10; ++i) run.texcount[i] = getsint(in(), 4);
    clearbmap();
    if (!sw.quiet) std::fputs(strfmt("{%s}", cntrstr()).c_str(), stderr);
    getuint(in(), 4);   // the previous bop: the page table has it already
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
        fatalerr(strfmt("prtpage():  \\special{} string of %lu characters cannot be read -- DVI file is damaged",
                        (unsigned long)len));
    int32_t n = (int32_t)len;
    if (n > SPECIALMAX)
        warnmsg(strfmt("prtpage():  \\special{} string of %d characters longer than DVI driver limit of %d -- truncated.",
                       (int)n, SPECIALMAX));
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        int ch = std::getc(in());
        if (ch == EOF) break;
        if (kept < SPECIALMAX) pc.specbuf[kept++] = (char)ch;
    }
    pc.specbuf[kept] = '\0';
    special(pc.specbuf);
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
    cleanexit();
}

void readrule(int32_t& a, int32_t& b) {
    a = getsint(in(), 4);
    b = getsint(in(), 4);
}

// Returns false when the page has ended.
bool step(pagecall& pc, int o) {
    const opinfo& oi = ops.op[o];
    uint32_t u = 0;
    int32_t p = 0;
    if (oi.len > 0) {
        if (oi.sign)
            p = getsint(in(), oi.len);
        else
            u = getuint(in(), oi.len);
    }
    int32_t a, b;
    switch (oi.kind) {
    case SETCHAR: setchar((uint32_t)o, true); break;
    case SET: setchar(u, true); break;
    case PUT: setchar(u, false); break;
    case SETRULE: readrule(a, b); dorule(a, b, true); break;
    case PUTRULE: readrule(a, b); dorule(a, b, false); break;
    case NOP: break;
    case BOP: return dobop(pc);
    case EOP: prtbmap(); return false;
    case PUSH: dopush(pc); break;
    case POP: dopop(pc); break;
    case RIGHT: movehoriz(p); break;
    case WMOVE: if (oi.len > 0) pc.w = p; movehoriz(pc.w); break;
    case XMOVE: if (oi.len > 0) pc.x = p; movehoriz(pc.x); break;
    case DOWN: movevert(p); break;
    case YMOVE: if (oi.len > 0) pc.y = p; movevert(pc.y); break;
    case ZMOVE: if (oi.len > 0) pc.z = p; movevert(pc.z); break;
    case FNTNUM: setfntnm(o - 171); break;
    case FNT: setfntnm((int32_t)u); break;
    case XXX: doxxx(pc, u); break;
    case FNTDEF: dofntdef((int32_t)u); break;
    case PRE: fatalerr("prtpage():  PRE occurs within file");
    case POST: dopost();
    case POSTPOST: fatalerr("prtpage():  POST_POST with no preceding POST");
    case UNDEFINED: fatalerr(strfmt("prtpage():  %d is an undefined command", o));
    }
    return true;
}

}  // namespace

// At the end of the file every read gives all ones, so the next opcode is
// 255 and the page stops as an undefined command instead of running on.
void prtpage(int32_t bop) {
    std::fseek(dv.dvistream, bop, SEEK_SET);
    pagecall pc;
    while (step(pc, (int)(getuint(in(), 1) & 0xffu))) {
    }
}
