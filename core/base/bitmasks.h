// Bit masks of 32-bit raster words, whose bit 31 is the leftmost pixel.
#pragma once
#include <cstdint>

// The pixels from column n (0 = the leftmost) to the right end of a word;
// 0 from n = 32 on.
constexpr uint32_t tailmask(int n) { return n >= 32 ? 0u : 0xFFFFFFFFu >> n; }

// The i low-order bits, 0 <= i <= 32.
constexpr uint32_t lowmask(int i) { return i >= 32 ? 0xFFFFFFFFu : (UINT32_C(1) << i) - 1; }

// The same masks as tables, for the font readers' inner loops.
struct bitmasks {
    uint32_t tailmask[32];   // bits from position n (from the left) to the right end
    uint32_t bitmask[32];    // the single bit at position n from the left
    uint32_t pow2[32];       // 2^i
    uint32_t lowbits[33];    // the i low-order bits
};
extern const bitmasks mask;
