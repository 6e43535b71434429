// tshdrv's page bitmap: every row in main memory, one allocation per row.
#pragma once
#include <cstdint>

constexpr int TSHROWS = 1620;   // rows 0 (bottom line) to 1619 (top line)
constexpr int TSHWORDS = 40;    // 32-bit words per row: 1280 columns

struct membitmap {
    uint32_t* rowtable[TSHROWS];    // row r, or null before getbmap
    uint32_t spill[2 * TSHWORDS];   // catches writes addressed outside the page
    // Rows handed out by rd_bitmap since the last clear: every row outside
    // drawlo..drawhi is known to be blank (none when drawlo > drawhi).
    int16_t drawlo, drawhi;
};
extern membitmap mb;
