// The print-head bytes of a band's dot columns: 24 rows of one 32-column
// word turned into 32 columns of three graphics bytes each.
#pragma once
#include <cstdint>

namespace nec {

// Dot words k to k + n - 1: rows[q][k] is band row q's word (bit 31 its
// leftmost column), and only these words are read. Column c of word k + j
// has its bytes at out[96j + 3c], out[96j + 3c + 1], out[96j + 3c + 2]:
// rows 0 to 7 (row 0 in bit 7), 8 to 15, 16 to 23; out[96n] may be written
// too (the next bytes overwrite it). With thin (360 dpi) the head cannot fire one pin on two
// adjacent columns: a run of dots on a pin becomes dot, gap, dot, gap, ...
// from its first dot. fired carries the pins of the column before, as sent
// (bits 0 to 7, 8 to 15, 16 to 23 as its bytes; 0 before a band). Turned
// by the fastest of pinturns.
void pinwords(const uint32_t* const rows[24], int k, int n, bool thin, uint32_t& fired,
              unsigned char* out);

using pinturnfn = void (*)(const uint32_t* const rows[24], int k, int n, bool thin, uint32_t& fired,
                           unsigned char* out);
struct pinturn {
    const char* name;
    pinturnfn turn;
};

// The ways this host can turn columns, fastest first: with AVX2 24 rows at
// once, with SSE2 sixteen, and "plain", bit by bit, the reference.
int pinturns(const pinturn** list);

}   // namespace nec
