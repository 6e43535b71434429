// The in-memory page bitmap of tshdrv and the back-end hooks around it.
//
// Row r holds the pixels at vv = 1620 - r; word k of a row holds columns
// 32k to 32k + 31 with bit 31 the leftmost. The rows lie one after another
// and never move, so an address from rd_bitmap stays good for the whole run.
#include "backends/toshiba/membitmap.h"

#include <cstdio>
#include <cstring>

#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

membitmap mb;

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The rows exist from the start of the run, blank, and serve every DVI file
// of it; they are given back with the process.
void getbmap() {}

// Only rows that were handed out for drawing can hold ink, so only those
// are cleared: a blank page costs nothing, a page of text its own rows.
void clearbmap() {
    for (int r = 0; r < TSHROWS; r++)
        if (mb.drawn[r]) {
            std::memset(tshrow(r), 0, TSHWORDS * sizeof(uint32_t));
            mb.drawn[r] = false;
        }
}

bool anydrawn(int lo, int hi) {
    if (lo < 0) lo = 0;
    if (hi > TSHROWS - 1) hi = TSHROWS - 1;
    for (int r = lo; r <= hi; r++)
        if (mb.drawn[r]) return true;
    return false;
}

// Callers keep y in 0..1619 and xw in 0..39. Anything else gets the spill
// row, which is never printed and is longer than a page row, so a stray
// position loses its ink instead of writing outside the store. The core
// calls this once per glyph row: marking the row is one store.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (unsigned(y) >= unsigned(TSHROWS) || unsigned(xw) >= unsigned(TSHWORDS)) return mb.spill;
    mb.drawn[y] = true;
    return tshrow(y) + xw;
}

void devend() {}

void devclean(int16_t status) {
    closecorefiles();
    endrun(status);
}
