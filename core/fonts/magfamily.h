// The family of 99 standard magnifications.
#pragma once
#include <cstdint>

constexpr int NSTDMAG = 99;
extern const double* const stdmags;   // ascending

// The index of the member nearest to magnification number m (1000 = 1.0);
// a number on the rounded midpoint of two members goes to the upper one.
int stdmagindex(uint32_t m);
double stdmag(uint32_t m);    // stdmags[stdmagindex(m)]
int32_t stdmagnum(int i);     // R(i) = magnum(stdmags[i]), i held to 0..98
int32_t magnum(double mag);   // trunc(mag * 1000 + 0.5): 1.2 is 1200
