// One band of the Toshiba P-1351 stream: 24 rows as 1280 columns of four
// graphics bytes, sent as graphics commands (and with -r blank skips).
#pragma once
#include <cstddef>
#include <cstdint>

#include "backends/toshiba/tosband.h"

namespace toshiba {

// Sends the band at top (rows top down to top - 23) and its line end.
void outgraph(int16_t top);

}   // namespace toshiba
