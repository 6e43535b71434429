// One band of the Toshiba P-1351 stream: 24 rows as 1280 columns of four
// graphics bytes, sent as graphics commands (and with -r blank skips).
#pragma once
#include <cstdint>

constexpr int TSHCOLS = 1280;              // dot columns across a band
constexpr int BANDBUF = 4 * TSHCOLS + 1;   // 4 graphics bytes a column, then a NUL

// Sends the band in bandbuf (BANDBUF bytes, as buildband made it) and its
// line end; trims and filters bandbuf in place.
void outgraph(uint8_t* bandbuf);
