// tshdrv's printer stream: the page bitmap as Toshiba P-1351 bands.
// prtbmap itself is the back-end operation of backends/toshiba/tosdevice.h.
#pragma once
#include <cstdint>

#include "backends/toshiba/outgraph.h"
#include "core/render/pagebitmap.h"

namespace toshiba {

int16_t lowink();   // lowest row with ink, 1618 if none

// The page's stream to the output file, from the page v (pv while it runs).
// Checks only this page: an error left from an earlier page (one that was
// not a full disk) is kept, so that closing the file still reports it.
// False when the disk is full.
bool printpage(const pageview& v);

// The end of the run when the disk is full.
[[noreturn]] void diskfull();

}   // namespace toshiba
