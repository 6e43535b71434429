/*
 * Builds fonts by hand, prepares the page and reads it back for the rendering tests. Glyph art is
 * packed into 32-bit words with the leftmost pixel in the top bit, and the page is read in the
 * same layout, as art or as a pagemodel to compare. Sizes come from bc and the page store from
 * dev(), so a test selects its program's record first. opendvi and outbytes share outpath:
 * outbytes reads the output file of the latest opendvi.
 */
#include "tests/render/renderfix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/device/backend.h"
#include "core/front/switches.h"
#include "core/render/pagebitmap.h"
#include "core/render/pagestate.h"
#include "tests/support/runprog.h"

handfont::handfont(int32_t num, int32_t fontspace, const char* name) : f(new font_entry()) {
    std::memset(f.get(), 0, sizeof(font_entry));
    f->fontnum = num;
    f->fontspace = fontspace;
    std::snprintf(f->fontname, sizeof f->fontname, "%s", name);
    for (auto& e : f->ch) e.fontpos = -1;
}

void handfont::giveraw(int c, int16_t wp, int16_t hp, const std::vector<uint32_t>& words) {
    // Each raster has its own heap vector, so the pointer kept in the char_entry stays valid when
    // rasters grows.
    rasters.emplace_back(new std::vector<uint32_t>(words));
    char_entry& e = f->ch[c];
    e.wp = wp;
    e.hp = hp;
    e.raster = rasters.back()->data();
    e.usecount = 0;
}

void handfont::give(int c, const glyph& g) {
    // The first row sets the width, so all rows must be equally long.
    int wp = g.rows.empty() ? 0 : (int)g.rows[0].size();
    // Rounded up to whole words: 33 pixels take 2 words, and column 33 is bit 0x40000000 of the
    // second.
    int nw = (wp + 31) / 32;
    std::vector<uint32_t> words((size_t)nw * g.rows.size(), 0);
    for (size_t r = 0; r < g.rows.size(); ++r)
        for (int x = 0; x < (int)g.rows[r].size(); ++x)
            if (g.rows[r][x] == '#') words[r * nw + x / 32] |= 0x80000000u >> (x % 32);
    giveraw(c, (int16_t)wp, (int16_t)g.rows.size(), words);
    char_entry& e = f->ch[c];
    e.xoffp = g.xoffp;
    e.yoffp = g.yoffp;
    e.dxp = g.dxp;
    e.tfmw = g.tfmw;
}

void resetpage(double conv, double vconv) {
    pagestore(dev().page);
    pageclear();
    sw.debug = 0;
    sw.quiet = false;
    sw.preload = true;
    dv.conv = conv;
    dv.hhorigin = dv.vvorigin = 0;
    // Replaces the whole page state, so a test sets its font and position after this call.
    pg = pagestate();
    dv.vconv = vconv;
}

uint32_t bmword(int row, int word) { return pagerow(pagenow(), row)[word]; }

std::string art(int rowhi, int rowlo, int collo, int colhi) {
    std::string s;
    // Row 0 is the bottom of the page, so counting down puts the top row first.
    for (int r = rowhi; r >= rowlo; --r) {
        for (int c = collo; c <= colhi; ++c)
            s += (bmword(r, c / 32) >> (31 - c % 32)) & 1 ? '#' : '.';
        s += '\n';
    }
    return s;
}

int inkcount() {
    int n = 0;
    for (int r = 0; r < bc.pageh; ++r)
        for (int w = 0; w < bc.rowwords; ++w) n += __builtin_popcount(bmword(r, w));
    return n;
}

static std::string outpath;

std::string opendvi(const std::string& bytes) {
    std::string dir = tempdir();
    std::string path = dir + "/page.dvi";
    writefile(path, bytes);
    if (dv.dvistream) std::fclose(dv.dvistream);
    if (dv.outstream) std::fclose(dv.outstream);
    dv.dvistream = std::fopen(path.c_str(), "rb");
    outpath = dir + "/page.out";
    dv.outstream = std::fopen(outpath.c_str(), "wb");
    return path;
}

std::string outbytes() {
    // Bytes still in the stdio buffer would be missing from the file, which is read by name.
    std::fflush(dv.outstream);
    return readfile(outpath);
}

pagemodel::pagemodel() : words((size_t)bc.pageh * bc.rowwords, 0) {}

void pagemodel::set(int row, int col) {
    if (row < 0 || row >= bc.pageh || col < 0 || col >= bc.pagew) return;
    words[(size_t)row * bc.rowwords + col / 32] |= 0x80000000u >> (col % 32);
}

pagemodel pagemodel::fromstore() {
    pagemodel m;
    for (int r = 0; r < bc.pageh; ++r) {
        const uint32_t* row = pagerow(pagenow(), r);
        std::memcpy(&m.words[(size_t)r * bc.rowwords], row, sizeof(uint32_t) * bc.rowwords);
    }
    return m;
}

static std::string rowart(const pagemodel& m, int r) {
    std::string s;
    for (int c = 0; c < bc.pagew; ++c) {
        uint32_t w = m.words[(size_t)r * bc.rowwords + c / 32];
        s += (w >> (31 - c % 32)) & 1 ? '#' : '.';
    }
    return s;
}

std::string pagediff(const pagemodel& want, const pagemodel& got) {
    std::string out;
    int shown = 0;
    for (int r = bc.pageh - 1; r >= 0 && shown < 4; --r) {
        std::string a = rowart(want, r), b = rowart(got, r);
        if (a == b) continue;
        // Both strings are bc.pagew long and differ, so the search needs no bound.
        size_t first = 0;
        while (a[first] == b[first]) ++first;
        // Starts up to 8 columns early for context: a difference at column 100 shows columns 92 to
        // 163.
        size_t from = first < 8 ? 0 : first - 8;
        out += "row " + std::to_string(r) + " from column " + std::to_string(from) + "\n  want " +
               a.substr(from, 72) + "\n  got  " + b.substr(from, 72) + "\n";
        ++shown;
    }
    return out;
}
