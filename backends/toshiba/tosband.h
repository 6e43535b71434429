// One band of tshdrv's page bitmap turned into print-head columns: 24 rows
// as up to 1280 column words, the adjacent-dot filter applied.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int TSHCOLS = 1280;   // dot columns across a band

// Rows top down to top - 23 as column words at dst (room for 4 * TSHCOLS
// bytes, any alignment): byte g of column c holds band rows 6g (bit 0x20)
// to 6g + 5 (bit 0x01) with 0x40 set, each pin's dots already thinned so
// that no two neighbouring columns fire it. Returns the columns up to the
// last one with ink before the thinning (at least 1); bytes after those
// may have been written over.
size_t buildband(int16_t top, uint8_t* dst);
