// The page's graphics in dvips's own terms: its prologue files (tex.pro,
// special.pro, color.pro, found through kpathsea) are loaded unchanged, the
// page begins with dvips's bop, and every special is placed with `hh vv a`
// at its reference point, so that the code packages write for dvips (which
// calls TeXDict, @beginspecial, Resolution ...) runs as it would there.
// Ghostscript's page is our page bitmap, one dot per dot: dvips's origin
// is an inch from the top left corner, so positions are sent less an inch.
#include "core/render/pagegfx.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/base/picmiss.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/fonts/kpsefont.h"
#include "core/render/colorname.h"
#include "core/render/composite.h"
#include "core/render/gsrun.h"
#include "core/render/pagebitmap.h"
#include "core/render/pagestate.h"
#include "core/render/psfigure.h"

gfxstate gx;

static void gfxdraw();

void resetgfx() { gx = gfxstate{}; }

namespace {

// Chunk numbers of prologue code, apart from a page's.
constexpr int HEADCHUNK = 100000;
constexpr int GSTIMEOUT = 20;   // seconds per page, unless -eGSTIMEOUT= says otherwise

struct runprologue {
    bool made = false, ok = false;
    std::vector<std::string> names;   // of the prologue chunks, from HEADCHUNK on
};
runprologue rp;

// necdrv at 180 dpi across (-h) renders at 180 and sets every other dot.
int xdiv() { return bc.xdpi == 360 && !sw.hires ? 2 : 1; }

gsgrid grid() {
    gsgrid g;
    g.xres = bc.xdpi / xdiv();
    g.yres = bc.ydpi;
    g.width = bc.pagew / xdiv();
    g.height = bc.pageh + 1;   // rows vv = 0 to H
    return g;
}

std::string readwhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string findheader(const std::string& name) {
    std::string beside = dv.dvidir + name;
    std::ifstream probe(beside, std::ios::binary);
    if (!name.empty() && name[0] != '/' && probe) return beside;
    return kpsesupport(name, false);
}

std::string headchunk(const std::string& name, const std::string& code) {
    int n = HEADCHUNK + (int)rp.names.size();
    rp.names.push_back(name);
    return gschunk(n, code);
}

// Names said or sent once are not said or sent again.
bool known(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The header files of the document not yet sent in this run.
std::string newheaders() {
    std::string out;
    for (const std::string& h : gx.doc.headers) {
        if (known(gx.sent, h)) continue;
        gx.sent.push_back(h);
        std::string path = findheader(h);
        if (path.empty()) {
            warnmsg(strfmt("gfx():  PostScript header file %s not found", h.c_str()));
            continue;
        }
        out += headchunk(h, readwhole(path));
    }
    return out;
}

// dvips's DVImag: our document scale against the printer's own dots.
double dvimag() { return dv.conv / ((double)bc.xdpi * dv.dvinum / dv.dviden / 254000.0); }

std::string startline() {
    gsgrid g = grid();
    double wpt = g.width * 72.0 / g.xres, hpt = g.height * 72.0 / g.yres;
    return strfmt("TeXDict begin %.0f %.0f %.4f %d %d (%s) @start end\n", wpt * 65781.76,
                  hpt * 65781.76, dvimag() * 1000.0, g.xres, g.yres, "dvi");
}

// The run's prologue: dvips's own files, then the document's.
bool makeprologue(std::string& out) {
    const char* base[] = {"tex.pro", "special.pro", "color.pro"};
    for (const char* b : base) {
        std::string path = kpsesupport(b, false);
        if (path.empty()) {
            warnmsg(
                strfmt("gfx():  dvips's prologue file %s not found -- no graphics are drawn", b));
            return false;
        }
        out += headchunk(b, readwhole(path));
    }
    return true;
}

// Per document: its headers, its scale and its literals.
std::string docprologue() {
    std::string out = newheaders() + headchunk("the page setup", startline());
    if (!gx.doc.literals.empty())
        out += headchunk("! specials",
                         "TeXDict begin @defspecial\n" + gx.doc.literals + "\n@fedspecial end\n");
    return out;
}

int timeoutms() {
    int s = std::atoi(sw.gstimeout.c_str());
    return (s > 0 ? s : GSTIMEOUT) * 1000;
}

// The reference point as dvips moves to it (its procedure a).
std::string moveto() {
    return strfmt("%d %d a\n", (int)pg.hh / xdiv() - bc.xdpi / xdiv(), (int)pg.vv - bc.ydpi);
}

const std::string& topcolor() {
    static const std::string black = "Black";
    return gx.colors.empty() ? black : gx.colors.back();
}

// The colour on top decides where rules go and whether text clears dots.
void topink() {
    colorink ink = inkof(topcolor());
    gx.tinted = ink != INK_BLACK;
    gx.white = ink == INK_WHITE;
}

// The page's first chunk, made when the page first draws.
void begin() {
    if (gx.begun) return;
    gx.begun = true;
    std::string c = strfmt("TeXDict begin %d 0 bop\n", gx.page) + pscolor(topcolor()) + "\n";
    if (!gx.background.empty() && inkof(gx.background) != INK_WHITE) {
        gx.banded = false;
        c += "gsave " + pscolor(gx.background) + " clippath fill grestore\n";
    }
    gx.prog = gschunk(0, c);
    gx.names.assign(1, "graphics");
}

void addchunk(const std::string& name, const std::string& code) {
    begin();
    gschunk(gx.prog, (int)gx.names.size(), code);
    gx.names.push_back(name);
    ++gx.specials;
}

std::string itemof(const std::string& name) {
    return name.rfind("\\special", 0) == 0 ? std::string("graphics") : name;
}

std::string shortname(std::string_view code, const char* prefix) {
    std::string s(code.substr(0, 40));
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return strfmt("\\special{%s%s%s}", prefix, s.c_str(), code.size() > 40 ? "..." : "");
}

void lost(const std::string& name, const std::string& why) {
    const char* gap = why.empty() || why[0] == ':' ? "" : " ";
    warnmsg(
        strfmt("gfx():  %s%s%s -- not drawn on page %d", name.c_str(), gap, why.c_str(), gx.page));
    notepicture(itemof(name), gx.page);
}

// 8 dots at 180 dpi, each set as the left dot of its pair at 360.
uint16_t spread(uint8_t b) {
    uint16_t w = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) w |= (uint16_t)(0x8000 >> (2 * i));
    return w;
}

uint32_t dotword(const uint8_t* src, int k, bool half) {
    if (!half)
        return (uint32_t)src[4 * k] << 24 | (uint32_t)src[4 * k + 1] << 16 |
               (uint32_t)src[4 * k + 2] << 8 | src[4 * k + 3];
    return (uint32_t)spread(src[2 * k]) << 16 | spread(src[2 * k + 1]);
}

// Rows vv = 1 to H of Ghostscript's page are bitmap rows H - 1 to 0; the
// reply holds rows r.row0 on, those with dots. The dots added are counted
// only for the trace.
long orpage(const gsreply& r, const gsgrid& g, bool count) {
    size_t rowbytes = (size_t)(g.width + 7) / 8;
    long added = 0;
    // Asked once: the stores into the page could be stores into the switches.
    bool half = xdiv() == 2;
    int words = bc.rowwords;
    for (size_t i = 0; i < r.inkrows.size(); ++i) {
        int vv = r.row0 + r.inkrows[i];
        if (vv < 1 || vv >= g.height) continue;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(r.ink.data()) + i * rowbytes;
        uint32_t* q = pageword((int16_t)(bc.pageh - vv), 0);
        for (int k = 0; k < words; ++k) {
            uint32_t w = dotword(src, k, half);
            if (count) added += __builtin_popcount(w & ~q[k]);
            q[k] |= w;
        }
    }
    return added;
}

void reporterrors(const gsreply& r) {
    std::vector<std::string> said;
    for (const auto& e : r.errors) {
        std::string name = e.first >= HEADCHUNK && e.first - HEADCHUNK < (int)rp.names.size()
                               ? rp.names[(size_t)(e.first - HEADCHUNK)]
                           : e.first >= 0 && e.first < (int)gx.names.size()
                               ? gx.names[(size_t)e.first]
                               : std::string("graphics");
        if (e.first >= HEADCHUNK) {
            warnmsg(strfmt("gfx():  PostScript error /%s in %s", e.second.c_str(), name.c_str()));
            continue;
        }
        if (known(said, name)) continue;
        said.push_back(name);
        lost(name, strfmt(": PostScript error /%s", e.second.c_str()));
    }
}

void tracepage(const gsreply& r, long added) {
    std::fputs(strfmt("gfx(): page %d: %d specials sent, Ghostscript %.1f ms, %ld dots added\r\n",
                      gx.page, gx.specials, r.ms, added)
                   .c_str(),
               stderr);
}

bool started = false;

// What a mark's rows are widened by: for the rounding of its edges and for
// the strokes along a figure's bounding box, half of whose width lies outside.
int margin(double high) { return 8 + (int)(high / 16); }

// Rows a mark reaches, with its margin.
void markrows(double top, double bottom) {
    int m = margin(bottom - top);
    int t = (int)std::floor(top) - m, b = (int)std::ceil(bottom) + m;
    if (gx.bottom < gx.top) {
        gx.top = t;
        gx.bottom = b;
        return;
    }
    gx.top = std::min(gx.top, t);
    gx.bottom = std::max(gx.bottom, b);
}

// Ghostscript renders only the band the page's marks can reach.
void beginpage() {
    int h = grid().height;
    int t = std::max(gx.top, 0), b = std::min(gx.bottom, h - 1);
    if (gx.banded && b >= t)
        gsbegin(timeoutms(), t, b - t + 1);
    else
        gsbegin(timeoutms());
}

// Whether a band's ink reaches a row at its edge where the page goes on: a
// figure that draws on beyond its bounding box, further than the margin.
// The page is then drawn again whole, so that it keeps that ink, as dvips
// keeps it. (Marks apart from the figure's, beyond the margin and not
// touching its edge, are still cut.)
bool cutoff(const gsreply& r, const gsgrid& g) {
    if (r.rows >= g.height || r.inkrows.empty()) return false;
    return (r.row0 > 0 && r.inkrows.front() == 0) ||
           (r.row0 + r.rows < g.height && r.inkrows.back() == r.rows - 1);
}

// The height of the device Ghostscript keeps for the run, from what the
// pre-scan saw of the pages that will print: as high as the band of their
// tallest figure, or the whole page where more of them draw by code whose
// extent only Ghostscript knows. A page whose band it does not hold gets a
// device of its own, which costs that page two changes of device.
int devicerows(bool (*selected)(int page)) {
    constexpr int LEAST = 256;   // a \colorbox's line, a small figure
    int h = grid().height, rows = LEAST, banded = 0, whole = 0;
    for (size_t i = 0; i < gx.doc.pages.size(); ++i) {
        const pagescan& p = gx.doc.pages[i];
        if (!p.graphics || !selected((int)i + 1)) continue;
        if (p.whole) {
            ++whole;
            continue;
        }
        ++banded;
        double px = p.tallest * dvimag() * bc.ydpi / 72.0;
        rows = std::max(rows, (int)std::ceil(px) + 2 * margin(px) + 2);
    }
    return banded == 0 || whole > banded ? h : std::min(rows, h);
}

bool startgs(bool (*selected)(int page)) {
    if (started) return rp.ok;
    started = true;
    std::string prologue;
    rp.ok = makeprologue(prologue);
    gsgrid g = grid();
    g.rows = devicerows(selected);
    if (rp.ok) rp.ok = gsstart(g, prologue + docprologue());
    return rp.ok;
}

// Ghostscript started by a page the pre-scan saw no pictures on (a special
// in a virtual character's packet): nothing to size its device by but the page.
bool noneselected(int) { return false; }

}   // namespace

void gfxscan(bool (*selected)(int page)) {
    gx.doc = prescan();
    gx.wanted = false;
    for (size_t i = 0; i < gx.doc.pages.size(); ++i)
        if (gx.doc.pages[i].graphics && selected((int)i + 1)) gx.wanted = true;
    if (!gx.wanted) return;
    if (!started)
        startgs(selected);
    else if (rp.ok)
        gsprologue(docprologue());
}

void gfxpage(int page) {
    gx.page = page;
    if (page >= 1 && page <= (int)gx.doc.pages.size()) {
        gx.colors = gx.doc.pages[(size_t)page - 1].colors;
        gx.background = gx.doc.pages[(size_t)page - 1].background;
    }
    topink();
}

void gfxbop() {
    gx.prog.clear();
    gx.names.clear();
    gx.specials = 0;
    gx.begun = gx.live = gx.dirty = gx.moved = false;
    gx.banded = true;
    gx.top = 0;
    gx.bottom = -1;
    gx.whites.clear();
    if (!gx.background.empty() && inkof(gx.background) != INK_WHITE) begin();
}

// The page's white characters drawn alone, then taken out of the page:
// the page is kept aside meanwhile.
void clearwhites() {
    std::vector<uint32_t> kept((size_t)bc.pageh * (size_t)bc.rowwords);
    for (int y = 0; y < bc.pageh; ++y) {
        uint32_t* q = pageword((int16_t)y, 0);
        std::copy(q, q + bc.rowwords, kept.begin() + (long)y * bc.rowwords);
        std::fill(q, q + bc.rowwords, 0u);
    }
    font_entry* font = pg.font;
    int16_t xcp = pg.xcp, ycp = pg.ycp;
    for (const whiteglyph& w : gx.whites) {
        pg.font = w.font;
        pg.xcp = w.hh;
        pg.ycp = wrap16(bc.pageh - w.vv);
        dispchar(w.c);
    }
    pg.font = font;
    pg.xcp = xcp;
    pg.ycp = ycp;
    for (int y = 0; y < bc.pageh; ++y) {
        uint32_t* q = pageword((int16_t)y, 0);
        const uint32_t* k = kept.data() + (long)y * bc.rowwords;
        for (int i = 0; i < bc.rowwords; ++i) q[i] = k[i] & ~q[i];
    }
    gx.whites.clear();
}

void gfxeop() {
    gfxdraw();
    if (!gx.whites.empty()) clearwhites();
}

void gfxend() {
    if (!started) return;
    long gskb = gsstop();
    if (!(sw.debug & DBG_GRAPHICS)) return;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::fputs(
        strfmt("gfx(): peak memory %ld KB, Ghostscript's %ld KB\r\n", (long)self.ru_maxrss, gskb)
            .c_str(),
        stderr);
}

void gfxwhite(uint8_t c, int16_t hh, int16_t vv) {
    gx.whites.push_back(whiteglyph{pg.font, c, hh, vv});
}

static void gfxdraw() {
    if (!gx.begun) return;
    gsreply r;
    // A page can draw where the pre-scan saw nothing: a special in the
    // packet of a virtual character.
    if (!startgs(noneselected)) {
        r.why = "could not be started";
    } else {
        if (!gx.live) beginpage();
        gsfeed(gx.prog);
        r = gsend();
        if (r.drawn && cutoff(r, grid())) {
            gsbegin(timeoutms());
            gsfeed(gx.prog);
            r = gsend();
        }
        reporterrors(r);
        if (r.drawn) {
            bool trace = sw.debug & DBG_GRAPHICS;
            long added = orpage(r, grid(), trace);
            if (trace) tracepage(r, added);
        }
    }
    if (!r.drawn) {
        r.why = ": Ghostscript " + r.why;
        std::vector<std::string> said;
        for (size_t i = 1; i < gx.names.size(); ++i) {
            if (known(said, itemof(gx.names[i]))) continue;
            said.push_back(itemof(gx.names[i]));
            lost(gx.names[i], r.why);
        }
        if (gx.names.size() == 1) lost("the page's background", r.why);
    }
    gx.prog.clear();
    gx.names.clear();
    gx.begun = gx.live = gx.dirty = gx.moved = false;
}

// dvips draws text through whatever transformation the page's PostScript
// has left in place (a TikZ node, a PSTricks \rput, a rotated box): the
// reference point goes where that transformation takes it. The glyphs
// themselves stay upright.
void gfxshift(int& hh, int& vv) {
    if (gx.dirty) {
        gx.dirty = false;
        gx.moved = false;
        if (!startgs(noneselected)) return;
        if (!gx.live) gsbegin(timeoutms());
        gx.live = true;
        gsfeed(gx.prog);
        gx.prog.clear();
        double m[6];
        if (!gsmatrix(m)) return;
        double x0 = (double)bc.xdpi / xdiv(), y0 = (double)bc.ydpi;
        gx.moved = !(m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == x0 && m[5] == y0);
        for (int i = 0; i < 6; ++i) gx.ctm[i] = m[i];
    }
    if (!gx.moved) return;
    double x = (double)hh / xdiv() - (double)bc.xdpi / xdiv(), y = (double)vv - bc.ydpi;
    const double* m = gx.ctm;
    hh = (int)std::floor((m[0] * x + m[2] * y + m[4]) * xdiv() + 0.5);
    vv = (int)std::floor(m[1] * x + m[3] * y + m[5] + 0.5);
}

void gfxcode(std::string_view code, bool place, bool figure) {
    // A figure's code runs inside dvips's save and restore; literal code
    // may leave the coordinate system changed for the text that follows.
    if (!figure) gx.dirty = true;
    gx.banded = false;
    std::string c = place ? moveto() : std::string();
    if (figure)
        c += "@beginspecial @setspecial\n" + std::string(code) + "\n@endspecial\n";
    else
        c += std::string(code) + "\n";
    addchunk(shortname(code, figure ? "\"" : place ? "ps:" : "ps::"), c);
}

void gfxfigure(std::string_view arg) {
    psfig f = readfigure(arg);
    if (!f.why.empty()) {
        lost(f.name, f.why);
        return;
    }
    // Placed with its lower left corner at the reference point, upwards.
    if (f.high < 0)
        gx.banded = false;
    else
        markrows(pg.vv - f.high * dvimag() * bc.ydpi / 72.0, pg.vv);
    std::string code = moveto() + figureps(f);
    f.code = std::string();   // its bytes are in code now
    addchunk(f.name, code);
}

void gfxcolor(std::string_view arg) {
    colorstep(gx.colors, std::string(arg));
    topink();
    if (gx.begun) addchunk("graphics", pscolor(topcolor()) + "\n");
}

void gfxrule(int16_t w, int16_t h) {
    markrows((double)pg.vv - h, pg.vv);
    addchunk("graphics",
             strfmt("%d %d %d %d v\n", (int)pg.hh / xdiv() - bc.xdpi / xdiv(), (int)pg.vv - bc.ydpi,
                    (int)w / xdiv() > 0 ? (int)w / xdiv() : 1, (int)h));
}
