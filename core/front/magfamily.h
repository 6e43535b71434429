// The family of 99 standard magnifications.
#pragma once
#include <cstdint>

constexpr int NSTDMAG = 99;
extern const double* const stdmags;   // ascending
extern int16_t stdmagidx;             // index chosen by the last stdmag call

double stdmag(uint32_t m);
int32_t stdmagnum(int i);             // R(i) = trunc(stdmags[i] * 1000 + 0.5)
void magswitch(const char* value);    // the -m request
