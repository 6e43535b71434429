// tshdrv's printer stream: the page bitmap as Toshiba P-1351 bands.
// prtbmap itself is the back-end operation of core/device/backend.h.
#pragma once
#include <cstdint>

#include "backends/toshiba/outgraph.h"

int16_t lowink();   // lowest row with ink, 1618 if none
