// The -m switch: a magstep or a magnification number, snapped to the
// nearest member of the standard family with a warning when it is not one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/base/textscan.h"
#include "core/fonts/magfamily.h"
#include "core/front/switches.h"

// Rounded magnification numbers stay inside 32 bits whatever the switch said.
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
        return sat32(mag + 0.5);
    }
    return sat32(m / 2 + 0.5);
}

void magswitch(const char* value) {
    int32_t mag = requested(halfsteps(value));
    sw.usermag = mag;
    int32_t v = magnum(stdmag((uint32_t)mag));
    if (v == mag) return;
    warnmsg(strfmt("option():  Requested magnification %ld not available.", (long)mag));
    sw.usermag = v;
    int i = std::min(std::max(stdmagindex((uint32_t)mag), 1), NSTDMAG - 2);
    warnmsg(strfmt("  Magnification reset to nearest legal value %ld in family ..%ld..%ld..%ld..",
                   (long)v, (long)stdmagnum(i - 1), (long)stdmagnum(i), (long)stdmagnum(i + 1)));
}
