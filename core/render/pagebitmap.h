// The page bitmap: the core draws every page into it (characters, rules),
// and a back end reads it whole to print. Row y lies at rows + y * stride
// words, row 0 the bottom line of the page; word k of a row holds columns
// 32k to 32k + 31, bit 31 the leftmost, the layout of a character raster.
// The back end gives the rows and their length (its record's page); there are two
// pages, so that one can be printed behind the drawing of the next
// (core/base/behind.h) while the other is drawn.
#pragma once
#include <cstdint>

#include "core/device/backend.h"

struct pagebitmap {
    pagegeom geom{};            // the page's layout; geom.rows 0 while there is none
    uint32_t* rows = nullptr;   // the page being drawn
    // Row y was handed out for drawing since the clear: every row not marked
    // is blank, so a clear costs the rows drawn and printing skips the rest.
    // bool, not a byte type: a store to it cannot alias the words the
    // drawing loops keep in registers.
    bool* drawn = nullptr;
    // The other page, and the rows drawn when it was last the page: what its
    // clear must zero when the drawing turns back to it.
    uint32_t* otherrows = nullptr;
    bool* otherdrawn = nullptr;
};
extern pagebitmap pb;

// A page as printing reads it: row y at rows + y * stride, blank where
// drawn[y] is false.
struct pageview {
    const uint32_t* rows = nullptr;
    const bool* drawn = nullptr;
    int16_t height = 0;
    int16_t stride = 0;
};

// Sets the page up in layout g, once; a page of another layout is given up
// first. No room for it ends the run.
void pagestore(const pagegeom& g);
// Every pixel 0, the back end's page set up first if there is none. A page
// still printed behind the drawing keeps its rows: the drawing turns to the
// other page (or, with no room for one, waits for the printing).
void pageclear();
// Gives up both pages.
void pagedrop();
// The page being drawn, to be printed here or behind the drawing.
pageview pagenow();
// Whether none of rows lo to hi (those on the page) was drawn since the
// page's clear.
bool pageblank(const pageview& v, int lo, int hi);

inline const uint32_t* pagerow(const pageview& v, int y) { return v.rows + y * v.stride; }

// An access outside the page: the end of the run, or a spill row that is
// never printed and holds a glyph row of any width the page takes.
uint32_t* offpage(int16_t y, int16_t xw);

// Word xw of row y for drawing; the words from xw to the row's end lie
// behind it. One test and a mark.
inline uint32_t* pageword(int16_t y, int16_t xw) {
    if (unsigned(y) >= unsigned(pb.geom.rows) || unsigned(xw) > unsigned(pb.geom.lastword))
        return offpage(y, xw);
    pb.drawn[y] = true;
    return pb.rows + y * pb.geom.stride + xw;
}

// The page for a loop over the rows of a glyph or a rule, checked once
// (pagespan) and held in registers: each row costs its address and its
// mark, with no test and no call that could change the page under it.
struct pagecursor {
    uint32_t* rows;   // null: some row or word is off the page, go through pageword
    bool* drawn;
    int stride;
};

// A cursor for rows lo to hi, words xw to lastxw, when they all lie on
// the page.
inline pagecursor pagespan(int lo, int hi, int xw, int lastxw) {
    if (lo < 0 || hi >= pb.geom.rows || xw < 0 || lastxw > pb.geom.lastword)
        return pagecursor{nullptr, nullptr, 0};
    return pagecursor{pb.rows, pb.drawn, pb.geom.stride};
}

inline uint32_t* spanword(const pagecursor& c, int y, int xw) {
    c.drawn[y] = true;
    return c.rows + y * c.stride + xw;
}
