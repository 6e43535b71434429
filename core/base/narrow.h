// Narrowing a value to the fixed-width fields the programs keep: either by
// wrapping (the 16-bit pixel positions and 32-bit DVI positions wrap on
// purpose, never by undefined overflow) or by saturating at the bounds.
#pragma once
#include <cstdint>

// The low 16 bits of v, as a signed 16-bit value.
inline int16_t wrap16(int64_t v) { return (int16_t)(uint16_t)((uint64_t)v & 0xffffu); }

// a + b modulo 2^32.
inline int32_t add32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }

// v held to the 16-bit range.
inline int16_t sat16(int64_t v) {
    return (int16_t)(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// p truncated toward zero; values beyond int64 saturate, NaN is 0.
int64_t trunc64(double p);

// x truncated toward zero; values beyond int32 saturate, NaN is 0.
int32_t sat32(double x);

// x + 0.5 truncated toward zero, wrapped to 16 bits as the pixel fields are;
// values beyond the range of int64 (and NaN) count as 0.
int16_t halfup16(double x);
