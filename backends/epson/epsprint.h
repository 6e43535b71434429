// The Epson 9-pin printer stream: every 24-row band of the page bitmap in
// three passes of 8 pins, 1/216 inch apart, at 240 dots per inch across.
#pragma once
#include <cstdint>

#include "core/render/pagebitmap.h"

namespace epson {

// The page bitmap: 2377 rows of 60 words (rows 0 to 2376, vv = 0 the
// highest), row r at word 60 r, so that row r - k lies 60 k words before
// it. There is no spill word: the word one past a row is the next row's
// first, which compositing reaches only with no ink, since the page's
// right edge ends a word.
constexpr int ROWWORDS = 60;
constexpr int TOPROW = 2376;      // highest addressable row (vv = 0)
constexpr int PAGECOLS = 1920;    // pixel columns of a printed line
constexpr int BANDROWS = 24;      // bitmap rows per band
constexpr int FIRSTBAND = 2375;   // top row of the first band (page line 1)

struct epsprint {
    int16_t pendfeed;   // paper advance owed, in 1/216 inch
};
extern epsprint ep;

void outpass(const uint8_t* pass);   // one pass of 1920 graphics bytes, right end trimmed
void outfeed(int16_t n);             // n > 0: owe n/216 inch more; 0: send what is owed
// A page is gathered in memory and written whole at its end; one that a
// fatal error cuts short leaves what it gathered to the output stream, so the
// file ends as it would have with the stream's own buffer.
void flushpage();

// The page's stream to the output file, from the page v. False when the
// disk is full.
bool printpage(const pageview& v);

// The end of the run when the disk is full.
[[noreturn]] void diskfull();

}   // namespace epson
