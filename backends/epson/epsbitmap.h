// epsdrv's page bitmap: 2377 addressable rows of 60 words, the whole page in
// memory. Row r starts at word 60 r, every word in host order, bit 31 the
// leftmost pixel of its 32 columns; a slack of 250 words behind the last
// row takes what compositing writes past it.
#pragma once
#include <cstdint>

constexpr int ROWBYTES = 240;   // one row of 60 words
constexpr int ROWWORDS = 60;
constexpr int TOPROW = 2376;      // highest addressable row (vv = 0)
constexpr int PAGEROWS = 2500;    // rows of the store: the addressable ones and room above them
constexpr int SLACKWORDS = 250;   // 1000 bytes behind the last row
constexpr int DRAWBELOW = 30;     // rows counted as drawn below a row handed out
constexpr int DRAWABOVE = 70;     // and above it

struct bmapstate {
    uint32_t* bmapbuf;   // the page being drawn (PAGEROWS rows, then slack), or null
    // Only rows handed out for drawing since the clear can hold ink: a
    // stretch around each (a line of text goes without a second look), so
    // that rd_bitmap serves the rows inside it with one test. None when lo > hi.
    int16_t drawlo = 5000, drawhi = -1;
    // The rows rd_bitmap hands out straight, with room for the word 60 that
    // reaches the row above (drawlo to drawhi - 1).
    int16_t fastlo = 5000, fasthi = -1;
    // The second page: while one is printed behind the drawing (epsbehind.h),
    // the next page is drawn in the other. Its stretch of rows drawn when it
    // was last the page is what its clear must zero.
    uint32_t* otherbuf = nullptr;
    int16_t otherlo = 5000, otherhi = -1;
};
extern bmapstate bm;

// Whether rows lo to hi hold no ink: they lie outside the stretch counted as
// drawn since the last clear.
bool rowsblank(int lo, int hi);

// Row y for reading: row y - k lies 60 k words before it.
const uint32_t* rd_prtrows(int16_t y);

// Gives up both pages; the next getbmap makes the store afresh.
void dropbmap();
