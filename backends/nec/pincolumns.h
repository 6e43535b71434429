// The print-head values of a band's dot columns: 24 rows of one 32-column
// word turned into 32 columns of 24 pins.
#pragma once
#include <cstdint>

// rows[q][k] is band row q's word (bit 31 its leftmost column). m[c]
// receives column c's pins: bits 0 to 7 the top graphics byte (row 0 in bit
// 7, row 7 in bit 0), bits 8 to 15 rows 8 to 15 likewise, bits 16 to 23 rows
// 16 to 23. Returns false, m untouched, when the 24 words are all zero.
// Turned by the fastest of pinturns.
bool pincolumns(const uint32_t* const rows[24], int k, uint32_t m[32]);

using pinturnfn = bool (*)(const uint32_t* const rows[24], int k, uint32_t m[32]);
struct pinturn {
    const char* name;
    pinturnfn turn;
};

// The ways this host can turn columns, fastest first: with AVX2 24 rows at
// once, with SSE2 sixteen, and "plain", bit by bit, the reference.
int pinturns(const pinturn** list);
