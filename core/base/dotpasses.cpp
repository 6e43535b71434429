/*
 * Masks copies of the rows, leaving the originals intact for another pass.
 */
#include "core/base/dotpasses.h"

bool passrows(const uint32_t* const* rows, int n, int words, uint32_t mask, uint32_t* buf,
              const uint32_t** out) {
    uint32_t any = 0;
    for (int q = 0; q < n; ++q) {
        uint32_t* o = buf + q * words;
        // 0xC0000000 under mask 0xAAAAAAAA leaves 0x80000000.
        for (int w = 0; w < words; ++w) any |= o[w] = rows[q][w] & mask;
        out[q] = o;
    }
    return any != 0;
}
