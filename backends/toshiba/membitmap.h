// tshdrv's page bitmap: every row in main memory, the page in one piece.
#pragma once
#include <cstdint>

constexpr int TSHROWS = 1980;   // 11 inches: rows 0 (bottom line) to 1979 (top line)
constexpr int TSHWORDS = 40;    // 32-bit words per row: 1280 columns

// The rows lie in static storage (its pages cost memory only once drawn
// into), so that an address is found from the page's start, the row and the
// word alone, with no table to read and no store to test for. There are two
// pages: while one is printed behind the drawing (tosbehind.h), the next is
// drawn in the other.
struct membitmap {
    uint32_t pages[2][TSHROWS * TSHWORDS];   // row r of a page from its start + r * TSHWORDS
    uint32_t* page = pages[0];               // the page being drawn
    uint32_t spill[2 * TSHWORDS];            // catches writes addressed outside the page
    // Row r was handed out by rd_bitmap since the last clear: every row not
    // marked is known to be blank. bool, not a byte type: a store to it
    // cannot alias the core's data, which the drawing loops keep in registers.
    bool drawn[TSHROWS];
    bool otherdrawn[TSHROWS];   // the other page's rows drawn when it was last the page
};
extern membitmap mb;

// Row r (0..TSHROWS - 1) of the page being drawn.
inline uint32_t* tshrow(int r) { return mb.page + r * TSHWORDS; }

// The page a stream is made from (printpage sets it): the page being drawn,
// or the page the second thread prints behind the drawing (tosbehind.h).
struct pageview {
    const uint32_t* rows = nullptr;
    const bool* drawn = nullptr;
};
extern pageview pv;

inline const uint32_t* prtrow(int r) { return pv.rows + r * TSHWORDS; }
inline bool prtdrawn(int r) { return pv.drawn[r]; }

// Whether any of the rows lo..hi (clipped to the page) of the page printed
// was drawn since its clear.
bool anydrawn(int lo, int hi);

// Clears the rows of a page that drawn marks, and the marks: only rows
// that were handed out for drawing can hold ink, so a blank page costs
// nothing, a page of text its own rows.
void clearrows(uint32_t* page, bool* drawn);
