// The mask tables, filled at compile time.
#include "core/base/bitmasks.h"

// Tabulates the header's mask functions and the single-bit masks by position.
static constexpr bitmasks maketables() {
    bitmasks m{};
    for (int n = 0; n < 32; ++n) {
        m.tailmask[n] = tailmask(n);
        m.bitmask[n] = UINT32_C(1) << (31 - n);
        m.pow2[n] = UINT32_C(1) << n;
    }
    // Includes 32, the full word, hence 33 entries.
    for (int i = 0; i <= 32; ++i) m.lowbits[i] = lowmask(i);
    return m;
}

// External only through the header's extern declaration; constexpr alone would make it local.
constexpr bitmasks mask = maketables();
