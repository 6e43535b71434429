// The in-memory page bitmap of tshdrv and the back-end hooks around it.
//
// Row r holds the pixels at vv = 1980 - r; word k of a row holds columns
// 32k to 32k + 31 with bit 31 the leftmost. The rows lie one after another
// and never move, so an address from rd_bitmap stays good for the whole run.
#include "backends/toshiba/membitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backends/toshiba/tosprint.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

membitmap mb;
pageview pv;

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The rows exist from the start of the run, blank, and serve every DVI file
// of it; they are given back with the process.
void getbmap() {}

void clearrows(uint32_t* page, bool* drawn) {
    for (int r = 0; r < TSHROWS; r++)
        if (drawn[r]) {
            std::memset(page + r * TSHWORDS, 0, TSHWORDS * sizeof(uint32_t));
            drawn[r] = false;
        }
}

// A page still being printed behind the drawing stays with the printing:
// the next is drawn in the other page, which the page before it left as
// rows to clear.
static void turnpage() {
    mb.page = mb.page == mb.pages[0] ? mb.pages[1] : mb.pages[0];
    std::swap_ranges(mb.drawn, mb.drawn + TSHROWS, mb.otherdrawn);
    releasepage();
}

void clearbmap() {
    if (turnowed()) turnpage();
    clearrows(mb.page, mb.drawn);
}

bool anydrawn(int lo, int hi) {
    if (lo < 0) lo = 0;
    if (hi > TSHROWS - 1) hi = TSHROWS - 1;
    for (int r = lo; r <= hi; r++)
        if (prtdrawn(r)) return true;
    return false;
}

// Callers keep y in 0..1979 and xw in 0..39. Anything else gets the spill
// row, which is never printed and is longer than a page row, so a stray
// position loses its ink instead of writing outside the store. The core
// calls this once per glyph row: marking the row is one store.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (unsigned(y) >= unsigned(TSHROWS) || unsigned(xw) >= unsigned(TSHWORDS)) return mb.spill;
    mb.drawn[y] = true;
    return tshrow(y) + xw;
}

// The last page is printed before the document's files close.
void devend() {
    if (waitpage()) diskfull();
}

void devclean(int16_t status) {
    waitpage();   // the page in flight printed; the run is ending anyway
    closecorefiles();
    endrun(status);
}
