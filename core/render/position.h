// Exact and pixel positions side by side, with drift correction.
#pragma once
#include <cstdint>

constexpr int MAXDRIFT = 2;

#include "core/base/narrow.h"

int16_t rounded(int32_t d, double f);
int16_t fixdrift(int16_t p, int32_t pos, double f);
void movehoriz(int32_t d);
void movevert(int32_t d);
// The escapement of a character or rule: dh DVI units, dhh pixels.
void advance(int32_t dh, int16_t dhh);
