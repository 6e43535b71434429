// Font files exist only for the TeX magsteps 1.2^(k/2) of three base sizes:
// every magnification the system meets is mapped to the nearest such member.
#include "core/front/magfamily.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/front/buildconst.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"
#include "core/front/switches.h"

static double table[NSTDMAG];
const double* const stdmags = table;
int16_t stdmagidx;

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

static int32_t magnum(double mag) { return (int32_t)(int64_t)(mag * 1000.0 + 0.5); }

int32_t stdmagnum(int i) {
    if (i < 0) i = 0;
    if (i >= NSTDMAG) i = NSTDMAG - 1;
    return magnum(table[i]);
}

// Nearest member; a value on the rounded midpoint goes to the upper one. The
// comparison is unsigned, so a negative number lands on the top member.
double stdmag(uint32_t m) {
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
    stdmagidx = (int16_t)chosen;
    return table[chosen];
}

// Rounded magnification numbers stay inside 32 bits whatever the switch said.
static int32_t toint32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return (int32_t)(int64_t)x;
}

// The switch value as a count of half magsteps: "1" is one magstep, "0.5"
// half of one.
static double halfsteps(const char* value) {
    if (std::strchr(value, '.') != nullptr) return 2.0 * std::strtod(value, nullptr);
    const char* p = value;
    int32_t n = 0;
    scanint(p, n);
    return 2.0 * n;
}

// Small values are magsteps relative to the base resolution; anything else
// (0 included) is a magnification number itself.
static int32_t requested(double m) {
    if (m != 0 && m >= -30 && m <= 30) {
        double step = std::pow(std::sqrt(1.2), std::fabs(m));
        double mag = m > 0 ? bc.basemag * step : bc.basemag / step;
        return toint32(mag + 0.5);
    }
    return toint32(m / 2 + 0.5);
}

void magswitch(const char* value) {
    int32_t mag = requested(halfsteps(value));
    sw.usermag = mag;
    int32_t v = magnum(stdmag((uint32_t)mag));
    if (v == mag) return;
    warnmsg(strfmt("option():  Requested magnification %ld not available.", (long)mag));
    sw.usermag = v;
    int i = std::min(std::max((int)stdmagidx, 1), NSTDMAG - 2);
    warnmsg(strfmt("  Magnification reset to nearest legal value %ld in family ..%ld..%ld..%ld..",
                   (long)v, (long)stdmagnum(i - 1), (long)stdmagnum(i), (long)stdmagnum(i + 1)));
}
