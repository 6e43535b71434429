// The NEC P-2200 command stream of one page: 24-pin bands of the page
// bitmap, 360 dots per inch (ESC * 40) or, after -h, 180 (ESC * 39).
// prtbmap itself is the back-end operation of backends/nec/necdevice.h.
#pragma once
#include <cstdint>

#include "core/render/pagebitmap.h"

namespace nec {

constexpr int BANDROWS = 24;   // one bitmap row per pin

// The page's command stream into the port's buffer, made from the page v;
// the stream is left in the buffer.
void printpage(const pageview& v);

}   // namespace nec
