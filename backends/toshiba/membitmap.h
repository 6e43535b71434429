// tshdrv's page bitmap: every row in main memory, the page in one piece.
#pragma once
#include <cstdint>

constexpr int TSHROWS = 1620;   // rows 0 (bottom line) to 1619 (top line)
constexpr int TSHWORDS = 40;    // 32-bit words per row: 1280 columns

// The rows lie in static storage (its pages cost memory only once drawn
// into), so that an address is found from the row and word alone, with no
// table to read and no store to test for.
struct membitmap {
    uint32_t rows[TSHROWS * TSHWORDS];   // row r from rows + r * TSHWORDS
    uint32_t spill[2 * TSHWORDS];        // catches writes addressed outside the page
    // Row r was handed out by rd_bitmap since the last clear: every row not
    // marked is known to be blank. bool, not a byte type: a store to it
    // cannot alias the core's data, which the drawing loops keep in registers.
    bool drawn[TSHROWS];
};
extern membitmap mb;

// Row r (0..TSHROWS - 1) of the page.
inline uint32_t* tshrow(int r) { return mb.rows + r * TSHWORDS; }

// Whether any of the rows lo..hi (clipped to the page) was drawn since the clear.
bool anydrawn(int lo, int hi);
