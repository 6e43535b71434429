// tshdrv's printer stream: the page bitmap as Toshiba P-1351 bands.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int TSHCOLS = 1280;              // dot columns across a band
constexpr int BANDBUF = 4 * TSHCOLS + 1;   // 4 graphics bytes a column, then a NUL

struct tosstate {
    int outerrno;    // errno of the first failed write of the page, 0 if none
};
extern tosstate tos;

int16_t lowink();                                 // lowest row with ink, 1618 if none
void buildband(int16_t top, uint8_t* bandbuf);    // rows top down to top - 23
void outgraph(uint8_t* bandbuf);                  // one band and its line end
void tosput(const void* bytes, size_t n);         // to the output file, noting failure
