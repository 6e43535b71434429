// One band of tshdrv's page bitmap turned into print-head columns: 24 rows
// as up to 1280 column words, the adjacent-dot filter applied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace toshiba {

constexpr int TSHCOLS = 1280;   // dot columns across a band

// Rows top down to top - 23 as column words at dst (room for 4 * TSHCOLS
// bytes, any alignment): byte g of column c holds band rows 6g (bit 0x20)
// to 6g + 5 (bit 0x01) with 0x40 set, each pin's dots already thinned so
// that no two neighbouring columns fire it. Returns the columns up to the
// last one with ink before the thinning (at least 1); bytes after those
// may have been written over. Bit x of blank[w] (room for TSHWORDS words)
// tells whether column 32w + x is blank (all four bytes 0x40), for every
// word up to the one of the last column at least; blank may be null.
size_t buildband(int16_t top, uint8_t* dst, uint32_t* blank);

// The rows top down to top - 23 (rows below row 0 and rows never drawn
// blank), as buildband reads them.
void bandrows(int16_t top, const uint32_t* rows[24]);

// The same from the 24 rows themselves (rows[j] is band row j, TSHWORDS
// words), by the fastest form this machine runs.
size_t bandcolumns(const uint32_t* const rows[24], uint8_t* dst, uint32_t* blank);

// Every form this machine runs, the one bandcolumns uses first; each gives
// the same bytes.
struct bandform {
    const char* name;
    size_t (*columns)(const uint32_t* const* rows, uint8_t* dst, uint32_t* blank);
};
std::vector<bandform> bandforms();

}   // namespace toshiba
