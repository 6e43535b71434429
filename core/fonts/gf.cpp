// GF font files.
//
//   pre[247] id[1]=131 k[1] comment[k]
//   characters, each
//     boc[67] c[4] p[4] min_m[4] max_m[4] min_n[4] max_n[4]
//     | boc1[68] c[1] del_m[1] max_m[1] del_n[1] max_n[1]
//     then, row by row from max_n down:
//       paint_0[0], paint d[1..63], paint1..3[64..66] d[1..3]
//       skip0[70], skip1..3[71..73] d[1..3], new_row_0..164[74..238]
//       xxx1..4[239..242] k[1..4] x[k], yyy[243] y[4], no_op[244]
//     eoc[69]
//     p of a boc points back to the previous boc of the same code mod 256 (or -1)
//   post[248] p[4] ds[4] cs[4] hppp[4] vppp[4] min_m[4] max_m[4] min_n[4] max_n[4]
//     char_loc[245] c[1] dx[4] dy[4] w[4] p[4] | char_loc0[246] c[1] dm[1] w[4] p[4]
//   post_post[249] q[4] id[1]=131 223[4..7]     (q: the position of post)
#include "core/fonts/gf.h"

#include <cstdint>
#include <set>

#include "core/base/bitmasks.h"
#include "core/base/buildconst.h"
#include "core/base/byteread.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontread.h"
#include "core/fonts/gfops.h"

namespace {

int gfwarn(const std::string& msg) {
    warnmsg(msg);
    return -1;
}

// From the end of the file back over the 223 filler to the identification
// byte, then to post_post and through its pointer to post.
int findpost(fontreader& rd) {
    if (std::fseek(rd.fp, -4, SEEK_END) != 0)
        return gfwarn(strfmt("readgf():  %s failed--GF font file may be empty", bc.seekname));
    int b = 0;
    int64_t id = beforepadding(rd.fp, std::ftell(rd.fp), &b);
    if (id < 0)
        return gfwarn(
            strfmt("readgf():  %s failed to find GF font file EOF trailer bytes", bc.seekname));
    if (b != gfop::gf_id_byte) return gfwarn("readgf():  GF font file ID byte not found");
    if (!fseekto(rd, id + 1) || std::fseek(rd.fp, -6, SEEK_CUR) != 0)
        return gfwarn(
            strfmt("readgf():  %s failed to find GF font file POSTPOST byte", bc.seekname));
    if (fbyte(rd) != gfop::post_post)
        return gfwarn("readgf():  GF font file POSTPOST byte not found");
    if (!fseekto(rd, fsint(rd, 4)))
        return gfwarn(
            strfmt("readgf():  %s failed to find postamble in GF font file", bc.seekname));
    if (fbyte(rd) != gfop::post) return gfwarn("readgf():  GF font file POST byte not found");
    return 0;
}

void readpostamble(fontreader& rd) {
    font_entry* f = rd.font;
    fskip(rd, 4);
    f->filedesign = fsint(rd, 4);
    checksumwarn(rd.font, "readgf", fuint(rd, 4));
    f->hppp = fsint(rd, 4);
    f->vppp = fsint(rd, 4);
    f->minm = fsint(rd, 4);
    f->maxm = fsint(rd, 4);
    f->minn = fsint(rd, 4);
    f->maxn = fsint(rd, 4);
    f->filemag = filemag(f->hppp);
}

// The character locators, up to the first other command (post_post).
void readlocators(fontreader& rd) {
    for (;;) {
        int b = fbyte(rd);
        if (b == gfop::no_op) continue;
        if (b != gfop::char_loc && b != gfop::char_loc0) return;
        int c = fbyte(rd);
        int32_t dx, dy;
        if (b == gfop::char_loc) {
            dx = fsint(rd, 4);
            dy = fsint(rd, 4);
        } else {
            dx = static_cast<int32_t>(fuint(rd, 1) << 16);
            dy = 0;
        }
        int32_t w = fsint(rd, 4);
        int32_t p = fsint(rd, 4);
        if (fateof(rd)) return;
        char_entry& e = rd.font->ch[c];
        e.dx = dx;
        e.dy = dy;
        e.tfmw = tfmwidth(rd, w);
        e.fontpos = p;
        e.dxp = halfup16(dx / 65536.0);
    }
}

}   // namespace

int readgf(fontreader& rd) {
    if (findpost(rd) != 0) return -1;
    readpostamble(rd);
    readlocators(rd);
    // GF locators carry no box: every character is read once for it.
    for (int c = 0; c < 256; ++c)
        if (rd.font->ch[c].fontpos >= 0) chargf(rd, c, nullptr);
    return 0;
}

void skgfspec(fontreader& rd) {
    for (;;) {
        int b = fbyte(rd);
        if (b >= gfop::xxx1 && b < gfop::yyy) {
            fskip(rd, fuint(rd, b - gfop::xxx1 + 1));
        } else if (b == gfop::yyy) {
            fskip(rd, 4);
        } else if (b == gfop::no_op) {
            continue;
        } else if (b <= gfop::new_row_164 || b == gfop::post) {
            std::ungetc(b, rd.fp);
            return;
        } else {
            fail(strfmt("skgfspec():  Bad GF font file [%s]", rd.font->filename));
        }
    }
}

namespace {

// The decoding state of one character. Columns and rows are 64-bit: paint
// and skip amounts of up to 2^24 each cannot wrap them. Paint beyond the box
// (columns past max_m, rows below min_n) is read and ignored.
struct gfchar {
    fontreader& rd;
    int c;
    rowstore store;
    bool boxed;   // the character's boc has been met
    int32_t minm, maxm, minn, maxn;
    int64_t wide, high;   // the box's true size
    int64_t m, n;
    bool black;
};

void putrow(gfchar& g) {
    if (g.store == nullptr || !g.boxed) return;
    int64_t r = g.maxn - g.n;
    if (r >= 0 && r < g.high) g.store(g.rd, g.c, static_cast<int>(r));
    zerorow(g.rd);
}

// Each row's columns are painted at most once, so a character costs at most
// its box in bit settings however many commands the file holds.
void paint(gfchar& g, int64_t d) {
    if (g.black && g.store != nullptr && g.boxed && g.maxn - g.n < g.high) {
        int64_t from = g.m - g.minm, to = from + d;
        if (from < 0) from = 0;
        if (to > g.wide) to = g.wide;
        for (int64_t x = from; x < to; ++x) g.rd.rowbuf[x / 32] |= mask.bitmask[x % 32];
    }
    g.m += d;
    g.black = !g.black;
}

// The current row stored, then d blank rows below it; painting goes on in
// the row after those.
void skiprows(gfchar& g, int64_t d) {
    putrow(g);
    int64_t next = g.n - 1 - d;
    for (g.n -= 1; g.n > next && g.maxn - g.n < g.high; --g.n) putrow(g);
    g.n = next;
}

void endchar(gfchar& g) {
    if (g.store == nullptr) return;
    putrow(g);
    while (g.n > g.minn) {
        g.n -= 1;
        putrow(g);
    }
}

// 1: the box is set up, 0: the character is empty, -1: rejected.
int setbox(gfchar& g, int32_t minm, int32_t maxm, int32_t minn, int32_t maxn) {
    fontreader& rd = g.rd;
    if (minm < -500 || maxm > 1500 || minn < -500 || maxn > 1500)
        return gfwarn("chargf():  GF font file character box too large for me");
    g.minm = minm, g.maxm = maxm, g.minn = minn, g.maxn = maxn;
    g.wide = int64_t(maxm) - minm + 1;
    g.high = int64_t(maxn) - minn + 1;
    g.m = minm;
    g.n = maxn;
    g.black = false;
    g.boxed = true;
    // Once the character has a raster, the record keeps the box the raster
    // was made for: a damaged file may name another box on the way (a second
    // boc of the same code), and storerow and dispchar size their rows by it.
    char_entry& e = rd.font->ch[g.c];
    if (e.raster == nullptr) {
        // A size out of the 16-bit range keeps its sign, so a box with
        // max_m < min_m stays empty.
        e.wp = sat16(g.wide);
        e.hp = sat16(g.high);
        e.xoffp = sat16(-int64_t(minm));
        e.yoffp = sat16(maxn);
    }
    if (g.wide <= 0 || g.high <= 0) return 0;
    rd.rowwords = rowwidth(static_cast<int32_t>(g.wide));
    if (g.store != nullptr) zerorow(rd);
    return 1;
}

// boc: the wanted character's box, or the next step back along the chain.
// 1 go on, 0 and -1 the result of chargf.
int boc(gfchar& g, std::set<int64_t>& seen) {
    fontreader& rd = g.rd;
    uint32_t code = fuint(rd, 4);
    int32_t back = fsint(rd, 4);
    if (code != static_cast<uint32_t>(g.c)) {
        if (back < 0 || !seen.insert(back).second || !fseekto(rd, back))
            return gfwarn("chargf():\tRequested character not found in back chain in GF font file");
        return 1;
    }
    int32_t box[4];
    for (int32_t& v : box) v = fsint(rd, 4);
    return setbox(g, box[0], box[1], box[2], box[3]);
}

int boc1(gfchar& g) {
    fontreader& rd = g.rd;
    if (fbyte(rd) != g.c) return gfwarn("chargf():\tRequested character not found in GF font file");
    int32_t delm = fbyte(rd), maxm = fbyte(rd), deln = fbyte(rd), maxn = fbyte(rd);
    return setbox(g, maxm - delm, maxm, maxn - deln, maxn);
}

// One command. 1 go on, 0 and -1 the result of chargf.
int gfcommand(gfchar& g, std::set<int64_t>& seen) {
    fontreader& rd = g.rd;
    int64_t pos = ftellpos(rd);
    int b = fbyte(rd);
    if (b < gfop::paint1) {
        paint(g, b - gfop::paint_0);
    } else if (b < gfop::boc) {
        paint(g, fuint(rd, b - gfop::paint1 + 1));
    } else if (b == gfop::boc) {
        return boc(g, seen);
    } else if (b == gfop::boc1) {
        return boc1(g);
    } else if (b == gfop::eoc) {
        endchar(g);
        return 0;
    } else if (b < gfop::new_row_0) {
        skiprows(g, b == gfop::skip0 ? 0 : fuint(rd, b - gfop::skip1 + 1));
        g.m = g.minm;
        g.black = false;
    } else if (b <= gfop::new_row_164) {
        putrow(g);
        g.n -= 1;
        g.m = int64_t(g.minm) + (b - gfop::new_row_0);
        g.black = true;
    } else if (b <= gfop::no_op) {
        std::ungetc(b, rd.fp);
        skgfspec(rd);
    } else {
        return gfwarn(
            strfmt("chargf():  Unexpected byte %d (0x%02x) in GF font file at position %ld", b, b,
                   static_cast<long>(pos)));
    }
    return 1;
}

}   // namespace

int chargf(fontreader& rd, int c, rowstore store) {
    const char_entry* e = c >= 0 && c <= 255 ? &rd.font->ch[c] : nullptr;
    if (e == nullptr || e->fontpos < 0)
        return gfwarn("chargf():  Requested character not found in GF font file");
    if (!fseekto(rd, e->fontpos))
        return gfwarn(
            strfmt("chargf():  %s failure for GF font file character raster", bc.seekname));
    skgfspec(rd);
    int b = fbyte(rd);
    if (b != gfop::boc && b != gfop::boc1)
        return gfwarn("chargf():  GF font file not positioned at BOC or BOC1 command");
    std::ungetc(b, rd.fp);
    gfchar g{rd, c, store, false, 0, 0, 0, 0, 0, 0, 0, 0, false};
    std::set<int64_t> seen{e->fontpos};
    int r;
    while ((r = gfcommand(g, seen)) == 1) {}
    return r;
}
