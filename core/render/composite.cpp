// Compositing into the page bitmap. Rows count upward from the bottom of the
// page; a row is bc.rowwords 32-bit words, bit 31 of a word its leftmost
// column, the same layout as a character raster, so raster words are shifted
// and ORed in whole (core/render/pagebitmap.h). A glyph or rule that lies
// on the page is checked against it once and drawn through a cursor; any
// other goes through pageword, once per raster row and once or twice per
// rule row.
#include "core/render/composite.h"

#include <cstdio>
#include <cstring>

#include "core/base/bitmasks.h"
#include "core/base/buildconst.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/raster.h"
#include "core/render/pagebitmap.h"
#include "core/render/pagestate.h"
#include "core/render/position.h"

// The bits of word idx that lie on the page: the spill word one past the row
// and anything beyond the page's right edge carry no ink.
static uint32_t visible(int idx) {
    int first = idx * 32;
    if (first >= bc.pagew) return 0;
    return first + 32 <= bc.pagew ? 0xffffffffu : ~tailmask(bc.pagew - first);
}

// The bitmap row that one raster row goes into.
struct rowtarget {
    int row;
    uint32_t* q = nullptr;   // from the one pageword call of this row
    int qidx = 0;            // the word index q addresses
};

static void orword(rowtarget& t, int idx, uint32_t bits) {
    if (idx < 0 || idx > bc.lastword) return;   // outside the page's row
    bits &= visible(idx);
    if (bc.clipglyphs && bits == 0) return;
    if (t.q == nullptr) {
        t.q = pageword((int16_t)t.row, (int16_t)idx);
        t.qidx = idx;
    }
    t.q[idx - t.qidx] |= bits;
}

// One raster row, its left edge at column x0. A word whose left edge lies
// 1 to 31 columns left of column 0 contributes nothing, so the next raster
// word lands whole in word 0.
__attribute__((noinline)) static void comprow(const uint32_t* src, int nw, int row, int x0) {
    rowtarget t;
    t.row = row;
    if (!bc.clipglyphs && x0 / 32 >= 0 && x0 / 32 <= bc.lastword) {
        // A page that does not clip marks the row drawn from its first word,
        // inked or not.
        t.qidx = x0 / 32;
        t.q = pageword(sat16(row), (int16_t)t.qidx);
    }
    int x = x0;
    for (int i = 0; i < nw; ++i, x += 32) {
        int s = x % 32;
        if (s < 0) continue;
        int idx = x / 32;
        if (s == 0) {
            orword(t, idx, src[i]);
        } else {
            orword(t, idx, src[i] >> s);
            orword(t, idx + 1, src[i] << (32 - s));
        }
    }
}

// Whether every word that a raster row of nw words at column x0 reaches lies
// whole on the page and inside the page's row: then no word needs a mask or
// a test, and the row can be ORed in straight. Past the sign test x0 is no
// negative column, so its word and its column in the word are its high and
// low bits.
static bool wholeinside(int x0, int nw) {
    if (x0 < 0) return false;
    int last = (x0 >> 5) + nw - 1 + ((x0 & 31) != 0 ? 1 : 0);
    return last <= bc.lastword && 32 * last + 32 <= bc.pagew;
}

// A glyph whose every row lies whole inside (wholeinside) and on the page
// is drawn by one of these loops, chosen once per glyph: the shift, the
// first word, the rows and the page are fixed before the first row, so each
// row costs its words and its address. They OR the same words into the
// same places as comprow. A page that keeps glyphs inside itself (clip)
// marks no row drawn that receives no ink, as comprow does not either.
struct glyphrows {
    const uint32_t* src;   // raster row klo
    int nw;                // words per raster row
    int top;               // the bitmap row of raster row klo; later rows lie below
    int count;             // raster rows klo..khi
    int16_t xw;            // the first word a row reaches
    int s;                 // the columns that row's words lie right of a word boundary
    pagecursor page;       // every row and word the glyph reaches, checked
};

// q[0] |= the high half of v, q[1] |= its low half. Where the two words lie
// in memory as one little-endian 64-bit word, q[0] its low half, that is
// one rotation and one OR of 64 bits.
static inline void orhalves(uint32_t* q, uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = v >> 32 | v << 32;
    uint64_t m;
    std::memcpy(&m, q, sizeof m);
    m |= v;
    std::memcpy(q, &m, sizeof m);
#else
    q[0] |= (uint32_t)(v >> 32);
    q[1] |= (uint32_t)v;
#endif
}

// q[0] |= w >> (32 - r); q[1] |= w << r, for r in 1..31.
static inline void orshifted(uint32_t* q, uint32_t w, int r) { orhalves(q, (uint64_t)w << r); }

// q[0] |= a >> s; q[1] |= a << (32 - s) | b >> s, for s in 1..31: the words
// a and b side by side shifted right by s. A row of two or more words is
// ORed in this way, each bitmap word once, so that no two 64-bit accesses
// overlap: a load that overlaps part of a store just made waits for that
// store to reach the cache.
static inline void orspan(uint32_t* q, uint32_t a, uint32_t b, int s) {
    orhalves(q, ((uint64_t)a << 32 | b) >> s);
}

template <bool clip>
__attribute__((flatten)) static void narrowrows(const glyphrows& g) {
    const pagecursor page = g.page;
    const uint32_t* src = g.src;
    int row = g.top, end = g.top - g.count;
    int16_t xw = g.xw;
    if (g.s == 0) {
        for (; row != end; --row, ++src) {
            uint32_t w = *src;
            if (clip && w == 0) continue;
            spanword(page, row, xw)[0] |= w;
        }
        return;
    }
    int r = 32 - g.s;
    for (; row != end; --row, ++src) {
        uint32_t w = *src;
        if (clip && w == 0) continue;
        orshifted(spanword(page, row, xw), w, r);
    }
}

template <bool clip>
__attribute__((flatten)) static void pairrows(const glyphrows& g) {
    const pagecursor page = g.page;
    const uint32_t* src = g.src;
    int row = g.top, end = g.top - g.count;
    int16_t xw = g.xw;
    if (g.s == 0) {
        for (; row != end; --row, src += 2) {
            uint32_t a = src[0], b = src[1];
            if (clip && (a | b) == 0) continue;
            uint32_t* q = spanword(page, row, xw);
            q[0] |= a;
            q[1] |= b;
        }
        return;
    }
    int s = g.s, r = 32 - g.s;
    for (; row != end; --row, src += 2) {
        uint32_t a = src[0], b = src[1];
        if (clip && (a | b) == 0) continue;
        uint32_t* q = spanword(page, row, xw);
        orspan(q, a, b, s);
        q[2] |= b << r;
    }
}

static bool blankrow(const uint32_t* src, int nw) {
    for (int i = 0; i < nw; ++i)
        if (src[i] != 0) return false;
    return true;
}

template <bool clip>
__attribute__((flatten)) static void widerows(const glyphrows& g) {
    const pagecursor page = g.page;
    const uint32_t* src = g.src;
    int nw = g.nw, s = g.s;
    for (int row = g.top, end = g.top - g.count; row != end; --row, src += nw) {
        if (clip && blankrow(src, nw)) continue;
        uint32_t* q = spanword(page, row, g.xw);
        if (s == 0) {
            for (int i = 0; i < nw; ++i) q[i] |= src[i];
            continue;
        }
        // Each bitmap word is formed from its two raster words and ORed once.
        uint32_t carry = 0;
        for (int i = 0; i < nw; ++i) {
            q[i] |= carry | src[i] >> s;
            carry = src[i] << (32 - s);
        }
        q[nw] |= carry;
    }
}

template <bool clip>
static void wholerows(const glyphrows& g) {
    if (g.nw == 1)
        narrowrows<clip>(g);
    else if (g.nw == 2)
        pairrows<clip>(g);
    else
        widerows<clip>(g);
}

__attribute__((noinline, cold)) static void tracechar(const char_entry& e, int xcorner,
                                                      int ycorner) {
    std::string out = strfmt("\r\ndispchar(): (xcp,ycp) = (%d,%d) (xcorner,ycorner) = (%d,%d)\r\n",
                             pg.xcp, pg.ycp, xcorner, ycorner);
    out += strfmt("            (wp,hp) = (%d,%d)  (xoffp,yoffp) = (%d,%d)\r\n", e.wp, e.hp, e.xoffp,
                  e.yoffp);
    int nw = (e.wp + 31) / 32;
    for (int k = 0; k < e.hp; ++k) {
        for (int i = 0; i < nw; ++i) out += strfmt(" %08lx", (unsigned long)e.raster[k * nw + i]);
        out += "\r\n";
    }
    std::fputs(out.c_str(), tracefile());
}

// A character's first drawing of the run (or since its raster was given
// back) reads its raster from the font file: kept out of the drawing's way.
__attribute__((noinline)) static void firstdraw(uint8_t c) { loadchar(pg.font, c); }

// Raster rows klo..khi of the glyph are drawn, row k into bitmap row top - k:
// all of them when the page refuses glyphs outside itself, else only those
// on the page. When every one of them lies whole inside and on the page one
// loop draws them; otherwise each row goes through comprow, which masks and
// tests word by word (and reaches the page's refusal, row by row from the
// top, as the loop would).
bool dispchar(uint8_t c) {
    if (pg.font == nullptr) return true;
    char_entry& e = pg.font->ch[c];
    if (e.raster == nullptr) firstdraw(c);
    if (e.raster == nullptr) return true;
    e.usecount = wrap16(e.usecount + 1);
    // necdrv keeps its rasters at half height: row k is glyph rows 2k, 2k+1.
    int nrows = bc.halfraster ? (e.hp + 1) / 2 : e.hp;
    int xcorner = pg.xcp - e.xoffp;
    int ycorner = bc.halfraster ? pg.ycp - (e.hp - e.yoffp) / 2 : pg.ycp - e.hp + e.yoffp + 1;
    if (sw.debug & DBG_DISPCHAR) tracechar(e, xcorner, ycorner);
    if (e.wp <= 0) return true;
    int nw = (e.wp + 31) >> 5;
    int top = ycorner + nrows - 1;   // the bitmap row of raster row 0
    bool inside =
        xcorner >= 0 && xcorner + e.wp <= bc.pagew && top - nrows + 1 >= 0 && top <= bc.pageh - 1;
    // Rows above or below the page bitmap are lost, on every page: a glyph
    // that crosses an edge is counted as partly off, and the run goes on.
    int klo = 0, khi = nrows - 1;
    if (klo < top - pb.geom.rows + 1) klo = top - pb.geom.rows + 1;
    if (khi > top) khi = top;
    if (klo > khi) return inside;
    const uint32_t* src = e.raster + (long)klo * nw;
    if (wholeinside(xcorner, nw)) {
        int xw = xcorner >> 5, s = xcorner & 31;
        pagecursor page = pagespan(top - khi, top - klo, xw, xw + nw - 1 + (s != 0 ? 1 : 0));
        if (page.rows != nullptr) {
            glyphrows g{src, nw, top - klo, khi - klo + 1, (int16_t)xw, s, page};
            if (bc.clipglyphs)
                wholerows<true>(g);
            else
                wholerows<false>(g);
            return inside;
        }
    }
    for (int k = klo; k <= khi; ++k, src += nw) comprow(src, nw, top - k, xcorner);
    return inside;
}

// Rows y1..y2 of a rule from word d (its left end under head) to word e
// (its right end under rest, when tail), through the page access at.
template <typename At>
static void fillrows(int y1, int y2, int d, int e, uint32_t head, uint32_t rest, bool tail, At at) {
    for (int row = y1; row <= y2; ++row) {
        uint32_t* p = at(row, d);
        if (d == e) {
            p[0] |= head & rest;
            continue;
        }
        p[0] |= head;
        for (int k = d + 1; k < e; ++k) p[k - d] = 0xffffffffu;
        if (tail) *at(row, e) |= rest;
    }
}

void rulefill(int16_t x, int16_t y, int16_t w, int16_t h) {
    if (w <= 0 || h <= 0) return;
    int x1 = x, x2 = x + w - 1, y1 = y, y2 = y + h - 1;
    if (x2 < 0 || x1 >= bc.pagew || y2 < 0 || y1 >= bc.pageh) return;
    if (x1 < 0) x1 = 0;
    if (x2 > bc.pagew - 1) x2 = bc.pagew - 1;
    if (y1 < 0) y1 = 0;
    if (y2 > bc.pageh - 1) y2 = bc.pageh - 1;
    int d = x1 / 32, e = (x2 + 1) / 32;
    uint32_t head = tailmask(x1 % 32), rest = ~tailmask((x2 + 1) % 32);
    bool tail = (x2 + 1) % 32 != 0;   // word e holds the rule's right end
    pagecursor page = pagespan(y1, y2, d, tail ? e : e - 1);
    if (page.rows != nullptr)
        fillrows(y1, y2, d, e, head, rest, tail,
                 [&](int row, int xw) { return spanword(page, row, xw); });
    else
        fillrows(y1, y2, d, e, head, rest, tail,
                 [](int row, int xw) { return pageword((int16_t)row, (int16_t)xw); });
}
