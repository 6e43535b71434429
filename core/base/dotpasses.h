// DOTS=all: each band goes to the printer in two passes, its even columns
// and then its odd ones, so that no pass fires a pin in two neighbouring
// columns (which the fast bit-image modes cannot strike) and every dot of
// the page lands, with the carriage returned between the passes and no
// paper feed.
#pragma once
#include <cstdint>

// Bit 31 of a row word is its leftmost column, and a word starts at an even
// column: the columns of pass p (0 even, 1 odd) of every word.
constexpr uint32_t PASSMASK[2] = {0xAAAAAAAAu, 0x55555555u};

// The n rows at rows (words words each) with only the columns of mask,
// written to buf (n x words) and pointed to by out; false when no dot is left.
bool passrows(const uint32_t* const* rows, int n, int words, uint32_t mask, uint32_t* buf,
              const uint32_t** out);
