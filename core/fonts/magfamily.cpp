// Font files exist only for the TeX magsteps 1.2^(k/2) of three base sizes:
// every magnification the system meets is mapped to the nearest such member.
#include "core/fonts/magfamily.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

static double table[NSTDMAG];
const double* const stdmags = table;

// Filled before main: 1.2^(k/2), 1.25 x 1.2^(k/2) and 0.71999999 x 1.2^(k/2).
static bool filltable() {
    int n = 0;
    for (int k = -16; k <= 16; ++k) table[n++] = std::pow(1.2, k / 2.0);
    for (int k = -14; k <= 18; ++k) table[n++] = 1.25 * std::pow(1.2, k / 2.0);
    for (int k = -16; k <= 16; ++k) table[n++] = 0.71999999 * std::pow(1.2, k / 2.0);
    std::sort(table, table + NSTDMAG);
    return true;
}
static const bool tablefilled = filltable();

// Truncation after adding 0.5 is the family's own rounding: the numbers
// in font file names were made so.
int32_t magnum(double mag) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the names' rounding, not lround's
    return (int32_t)(int64_t)(mag * 1000.0 + 0.5);
}

int32_t stdmagnum(int i) {
    if (i < 0) i = 0;
    if (i >= NSTDMAG) i = NSTDMAG - 1;
    return magnum(table[i]);
}

// Nearest member; a value on the rounded midpoint goes to the upper one. The
// comparison is unsigned, so a negative number lands on the top member.
int stdmagindex(uint32_t m) {
    (void)tablefilled;
    int chosen = NSTDMAG - 1;
    for (int n = 1; n < NSTDMAG; ++n) {
        uint32_t v = (uint32_t)stdmagnum(n);
        if (m < v) {
            uint32_t w = (uint32_t)magnum((table[n - 1] + table[n]) / 2);
            chosen = w > m ? n - 1 : n;
            break;
        }
        if (m == v) {
            chosen = n;
            break;
        }
    }
    return chosen;
}

double stdmag(uint32_t m) { return table[stdmagindex(m)]; }
