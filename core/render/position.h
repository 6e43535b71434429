// Exact and pixel positions side by side, with drift correction.
#pragma once
#include <cstdint>

constexpr int MAXDRIFT = 2;

// 16-bit and 32-bit arithmetic as the page state keeps it: values wrap on
// purpose, never by undefined overflow.
int16_t wrap16(int64_t v);
int32_t add32(int32_t a, int32_t b);
// A double truncated toward zero; values beyond int64 saturate, NaN is 0.
int64_t trunc64(double p);

int16_t rounded(int32_t d, double f);
int16_t fixdrift(int16_t p, int32_t pos, double f);
void movehoriz(int32_t d);
void movevert(int32_t d);
