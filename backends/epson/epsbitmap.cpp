// epsdrv's page bitmap in memory.
#include "backends/epson/epsbitmap.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "backends/epson/keypoll.h"
#include "core/base/behind.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/sigclean.h"
#include "core/device/backend.h"

bmapstate bm = {nullptr};

namespace {

// A page and its slack, all zero; null when there is no room.
uint32_t* newpage() {
    return new (std::nothrow) uint32_t[(size_t)ROWWORDS * PAGEROWS + SLACKWORDS]();
}

void forget() {
    bm.drawlo = 5000;
    bm.drawhi = -1;
    bm.fastlo = 5000;
    bm.fasthi = -1;
}

// Zeros the page's rows lo to hi.
void zerorows(int lo, int hi) {
    if (lo < 0) lo = 0;
    if (hi > PAGEROWS - 1) hi = PAGEROWS - 1;
    if (lo > hi) return;
    std::memset(bm.bmapbuf + ROWWORDS * lo, 0, (size_t)ROWBYTES * (hi - lo + 1));
}

// A page still being printed behind the drawing keeps its store: the next
// is drawn in the other, which the page before it left with its stretch of
// rows to zero. Where there is no room for a second page, the printing is
// waited for.
void turnpage() {
    if (bm.otherbuf == nullptr) bm.otherbuf = newpage();
    if (bm.otherbuf == nullptr) return behindwait();
    std::swap(bm.bmapbuf, bm.otherbuf);
    std::swap(bm.drawlo, bm.otherlo);
    std::swap(bm.drawhi, bm.otherhi);
    releasepage();
}

[[noreturn]] __attribute__((noinline, cold)) void outofrange(int16_t y, int16_t xw) {
    std::fputs(strfmt("\r\nBitmap read out of range X = %d, Y = %d\r\n", xw, y).c_str(), stdout);
    std::fflush(stdout);
    fatalerr("rd_bitmap():  Out of range pointer");
}

// The page counts as drawn a stretch of rows around the row asked for, so
// that the rows of a text line that follow are served by rd_bitmap's first
// test alone.
void drawnnear(int16_t y) {
    int lo = y - DRAWBELOW < 0 ? 0 : y - DRAWBELOW;
    int hi = y + DRAWABOVE > TOPROW + 1 ? TOPROW + 1 : y + DRAWABOVE;
    if (lo < bm.drawlo) bm.drawlo = (int16_t)lo;
    if (hi > bm.drawhi) bm.drawhi = (int16_t)hi;
    bm.fastlo = bm.drawlo;
    bm.fasthi = (int16_t)(bm.drawhi - 1);
}

// Every row handed out that rd_bitmap's first test does not pass: the range
// stop and the growing stretch of rows drawn.
__attribute__((noinline)) uint32_t* drawslow(int16_t y, int16_t xw) {
    if (xw < 0 || y < 0 || xw > ROWWORDS || y > TOPROW) outofrange(y, xw);
    drawnnear(y);
    return bm.bmapbuf + ROWWORDS * y + xw;
}

}   // namespace

void getbmap() {
    if (bm.bmapbuf != nullptr) return;
    bm.bmapbuf = newpage();
    if (bm.bmapbuf == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    forget();
    sigalso(keyrestore);
    catchsigs();
    keysetup();
}

// Only the rows drawn since the last clear can hold ink: a blank page
// clears for free.
void clearbmap() {
    if (bm.bmapbuf == nullptr) getbmap();   // a page begun before any document set up the store
    if (turnowed()) turnpage();
    zerorows(bm.drawlo, bm.drawhi);
    forget();
}

// Kept to one test and an address, so that the compositing's call for every
// glyph row costs next to nothing where it is inlined: the rows served so
// are those counted as drawn, which start at its first word.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if ((uint16_t)xw > ROWWORDS || y < bm.fastlo || y > bm.fasthi) return drawslow(y, xw);
    return bm.bmapbuf + ROWWORDS * y + xw;
}

bool rowsblank(int lo, int hi) { return hi < bm.drawlo || lo > bm.drawhi; }

const uint32_t* rd_prtrows(int16_t y) { return bm.bmapbuf + ROWWORDS * y; }

void dropbmap() {
    delete[] bm.bmapbuf;
    bm.bmapbuf = nullptr;
    delete[] bm.otherbuf;
    bm.otherbuf = nullptr;
    bm.otherlo = 5000;
    bm.otherhi = -1;
    forget();
}
