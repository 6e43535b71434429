// The narrowing helpers that take a double: each bound is tested before the
// conversion, which would be undefined beyond the target's range.
#include "core/base/narrow.h"

#include <cmath>

int64_t trunc64(double p) {
    if (std::isnan(p)) return 0;
    if (p >= 9223372036854775807.0) return INT64_MAX;   // 2^63 and above
    if (p <= -9223372036854775808.0) return INT64_MIN;
    return (int64_t)p;
}

int32_t sat32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return (int32_t)(int64_t)x;
}

int16_t halfup16(double x) {
    double t = std::trunc(x + 0.5);
    if (!(std::fabs(t) < 9.2e18)) return 0;
    return wrap16(static_cast<int64_t>(t));
}
