// The in-memory page bitmap of tshdrv and the back-end hooks around it.
//
// Row r holds the pixels at vv = 1620 - r; word k of a row holds columns
// 32k to 32k + 31 with bit 31 the leftmost. Rows are allocated one by one
// and never move, so an address from rd_bitmap stays good for the whole run.
#include "backends/toshiba/membitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/messages.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

membitmap mb;

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The rows are made on the first DVI file of the run and serve every later
// one; they are given back with the process.
void getbmap() {
    if (mb.rowtable[0] != nullptr) return;
    for (int r = 0; r < TSHROWS; r++) {
        void* row = std::calloc(TSHWORDS, sizeof(uint32_t));
        if (row == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
        mb.rowtable[r] = static_cast<uint32_t*>(row);
    }
    mb.drawlo = TSHROWS;
    mb.drawhi = -1;
}

// Only rows that were handed out for drawing can hold ink, so only those
// are cleared: a blank page costs nothing, a page of text its own rows.
void clearbmap() {
    if (mb.rowtable[0] == nullptr) return;
    for (int r = mb.drawlo; r <= mb.drawhi; r++)
        std::memset(mb.rowtable[r], 0, TSHWORDS * sizeof(uint32_t));
    mb.drawlo = TSHROWS;
    mb.drawhi = -1;
}

// Callers keep y in 0..1619 and xw in 0..39. Anything else (or a call before
// the rows exist) gets the spill row, which is never printed and is longer
// than a page row, so a stray position loses its ink instead of writing
// outside the store.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (y < 0 || y >= TSHROWS || xw < 0 || xw >= TSHWORDS || mb.rowtable[y] == nullptr)
        return mb.spill;
    if (y < mb.drawlo) mb.drawlo = y;
    if (y > mb.drawhi) mb.drawhi = y;
    return mb.rowtable[y] + xw;
}

void devend() {}

void devclean(int16_t status) {
    closecorefiles();
    endrun(status);
}
