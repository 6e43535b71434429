// Positions: h, v in DVI units beside hh, vv in pixels. Small movements keep
// their own rounding so that letter spacing stays even; large ones, and any
// drift of more than MAXDRIFT pixels, go back to the rounded exact position.
#include "core/render/position.h"

#include <cmath>
#include <cstdlib>

#include "core/base/dvistate.h"
#include "core/base/narrow.h"
#include "core/fonts/fontentry.h"
#include "core/render/pagestate.h"

// d * f + 0.5 truncated toward zero: halves round up for positive amounts,
// while -1.7 gives -1 and -1.2 gives 0.
int16_t rounded(int32_t d, double f) { return wrap16(trunc64((double)d * f + 0.5)); }

// The drift is pulled to the edge of the allowed band, not to its centre.
int16_t fixdrift(int16_t p, int32_t pos, double f) {
    int c = rounded(pos, f);
    if (std::abs(c - p) <= MAXDRIFT) return p;
    return wrap16(p < c ? c - MAXDRIFT : c + MAXDRIFT);
}

static int64_t abs64(int32_t d) { return d < 0 ? -(int64_t)d : (int64_t)d; }

void movehoriz(int32_t d) {
    pg.h = add32(pg.h, d);
    if (pg.font != nullptr && abs64(d) < pg.font->fontspace) {
        pg.hh = wrap16(pg.hh + rounded(d, dv.conv));
        pg.hh = wrap16(fixdrift(wrap16(pg.hh - dv.hhorigin), pg.h, dv.conv) + dv.hhorigin);
    } else {
        pg.hh = wrap16(rounded(pg.h, dv.conv) + dv.hhorigin);
    }
}

void movevert(int32_t d) {
    pg.v = add32(pg.v, d);
    // The threshold is five font spaces, formed in 32 bits.
    int32_t limit = pg.font != nullptr ? (int32_t)(5u * (uint32_t)pg.font->fontspace) : 0;
    if (pg.font != nullptr && abs64(d) < limit) {
        pg.vv = wrap16(pg.vv + rounded(d, dv.vconv));
        pg.vv = wrap16(fixdrift(wrap16(pg.vv - dv.vvorigin), pg.v, dv.vconv) + dv.vvorigin);
    } else {
        pg.vv = wrap16(rounded(pg.v, dv.vconv) + dv.vvorigin);
    }
}

// The escapement keeps its own pixel width unless the drift grows too big.
void advance(int32_t dh, int16_t dhh) {
    pg.h = add32(pg.h, dh);
    pg.hh = wrap16(pg.hh + dhh);
    pg.hh = wrap16(fixdrift(wrap16(pg.hh - dv.hhorigin), pg.h, dv.conv) + dv.hhorigin);
}
