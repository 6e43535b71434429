// Helpers for the page rendering tests: hand-made fonts and glyphs, the page
// bitmap shown as ASCII art, and small DVI files opened as the DVI stream.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/fonts/fontentry.h"

// A glyph drawn in rows of '#' (black) and '.' (white), top row first.
struct glyph {
    std::vector<std::string> rows;
    int16_t xoffp = 0, yoffp = 0;
    int16_t dxp = 0;
    int32_t tfmw = 0;
};

// A font_entry filled by hand; rasters are owned here so that the fonts
// area's loader is never needed.
struct handfont {
    std::unique_ptr<font_entry> f;
    std::vector<std::unique_ptr<std::vector<uint32_t>>> rasters;
    handfont(int32_t num, int32_t fontspace, const char* name = "handfont");
    void give(int c, const glyph& g);   // raster as drawn
    void giveraw(int c, int16_t wp, int16_t hp, const std::vector<uint32_t>& words);
};

// Resets the page state, the switches the render area reads and the
// conversion factors (tshdrv's by default), and clears the page bitmap.
void resetpage(double conv = 0.0, double vconv = 0.0);

// Bitmap rows rowhi down to rowlo, columns collo to colhi, as '#' and '.',
// one line per row ending in '\n'.
std::string art(int rowhi, int rowlo, int collo, int colhi);
uint32_t bmword(int row, int word);
int inkcount();   // black pixels on the whole page

// Writes the bytes to a new temporary file and opens it as dv.dvistream; an
// output file is opened as dv.outstream. Returns the DVI file's path.
std::string opendvi(const std::string& bytes);
std::string outbytes();   // what prtbmap wrote so far

// A whole page as plain pixels, to compare the page with what a case
// expects; set() ignores pixels outside the page.
struct pagemodel {
    std::vector<uint32_t> words;   // bc.pageh rows of bc.rowwords words
    pagemodel();
    void set(int row, int col);
    static pagemodel fromstore();
};
// Empty when equal, else the first differing rows as expected/actual art.
std::string pagediff(const pagemodel& want, const pagemodel& got);
