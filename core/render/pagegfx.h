// A page's graphics: the specials that draw, in the order met, turned into
// one PostScript program in dvips's coordinates; at the page's end it is
// rendered by Ghostscript and ORed into the page bitmap. Text stays ours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/render/prescan.h"

struct font_entry;

// A character set in white: it clears the dots under its glyph once the
// page's pictures are in.
struct whiteglyph {
    font_entry* font;
    uint8_t c;
    int16_t hh, vv;
};

struct gfxstate {
    docscan doc;                       // the DVI file's pre-scan
    bool wanted = false;               // some selected page draws: Ghostscript runs
    std::vector<std::string> sent;     // header files sent this run
    int page = 0;                      // sequence number of the page printing
    std::vector<std::string> colors;   // the colour stack
    bool tinted = false;               // its top is not black: rules go to Ghostscript
    std::string background;            // the page's background
    std::string prog;                  // the page's chunks
    std::vector<std::string> names;    // each chunk's name in messages ("plot.eps", "graphics")
    int specials = 0;                  // specials sent on this page
    bool begun = false;                // the page's program has its first chunk
    bool live = false;                 // and Ghostscript has begun the page
    bool dirty = false;                // literal code since the transformation was last asked
    bool moved = false;                // the text's coordinates are not the page's: ctm
    double ctm[6] = {1, 0, 0, 1, 0, 0};
    bool banded = true;               // all it draws so far lies within rows top to bottom
    int top = 0, bottom = -1;         // Ghostscript's rows (vv), empty while bottom < top
    bool white = false;               // the colour is white: text clears dots
    std::vector<whiteglyph> whites;   // this page's white characters
};
extern gfxstate gx;
void resetgfx();   // as at the start of a run: no document, no Ghostscript page

// Once per DVI file, after its postamble: the pre-scan, and Ghostscript
// started when a page that `selected` says will print has graphics.
void gfxscan(bool (*selected)(int page));
void gfxpage(int page);   // the next page printed is page (its sequence number)
void gfxbop();
void gfxeop();   // renders the page's graphics into the page bitmap
// At the run's end: Ghostscript stopped and, with the pictures' trace, the
// most memory this program and Ghostscript held.
void gfxend();

void gfxcode(std::string_view code, bool place, bool figure);   // ps:, ps::, "
void gfxfigure(std::string_view arg);                           // PSfile=
void gfxcolor(std::string_view arg);                            // color ...
// Where dvips would draw text set at (hh, vv): moved when the page's
// PostScript has changed the coordinates (gx.dirty or gx.moved).
void gfxshift(int& hh, int& vv);
// A character of the current font set at (hh, vv) in white.
void gfxwhite(uint8_t c, int16_t hh, int16_t vv);
// A rule set while the colour is not black (gx.tinted), at the reference
// point, in pixels: Ghostscript draws it in that colour, halftoned.
void gfxrule(int16_t w, int16_t h);
