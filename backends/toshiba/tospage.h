// tshdrv's page as its printer reads it: the core's page bitmap
// (core/render/pagebitmap.h) in rows of 40 words, row r the pixels at
// vv = 1980 - r, and the page a stream is being made from.
#pragma once
#include <cstdint>

#include "core/render/pagebitmap.h"

namespace toshiba {

constexpr int TSHROWS = 1980;   // 11 inches: rows 0 (bottom line) to 1979 (top line)
constexpr int TSHWORDS = 40;    // 32-bit words per row: 1280 columns

// The page a stream is made from (printpage sets it): the page being drawn,
// or the page the second thread prints behind the drawing (tosbehind.h).
extern pageview pv;

inline const uint32_t* prtrow(int r) { return pagerow(pv, r); }
inline bool prtdrawn(int r) { return pv.drawn[r]; }

// Whether any of the rows lo..hi (clipped to the page) of the page printed
// was drawn since its clear.
inline bool anydrawn(int lo, int hi) { return !pageblank(pv, lo, hi); }

}   // namespace toshiba
