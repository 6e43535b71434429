// Defaults, environment, bit-mask tables and the usage text.
#pragma once
#include <cstdint>
#include <cstdio>

struct bitmasks {
    uint32_t tailmask[32];   // bits from position n (from the left) to the right end
    uint32_t bitmask[32];    // the single bit at position n from the left
    uint32_t pow2[32];       // 2^i
    uint32_t lowbits[33];    // the i low-order bits
};
extern bitmasks mask;

void setdefs();
void prusage(FILE* stream);
