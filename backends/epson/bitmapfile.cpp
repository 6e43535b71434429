// The temporary-file page bitmap and its window.
#include "backends/epson/bitmapfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "backends/epson/keypoll.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/sigclean.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/device/backend.h"
#include "core/front/runfiles.h"
#include "core/front/tempfile.h"

bmapstate bm = {nullptr, -1, 0, 5000, -1, std::string(), std::string(), false};

namespace {

constexpr bool hostbig = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

uint32_t swapword(uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
}

// Opens the file with the termination signals held back, so that a Ctrl-C
// can never fall between the file coming into being and the handler
// learning that it must remove it.
void openbmap(const std::string& name, bool fixed) {
    holdsigs();
    tempopen r = opentemp(name, fixed, tempshape{BLKBYTES, (long)FILEBLOCKS * BLKBYTES}, bm.temp);
    bm.bmapfd = bm.temp.fd;
    bm.bmapname = bm.bmapfd >= 0 ? bm.temp.name : name;
    bm.bmapos = bm.temp.osname;
    bm.removable = bm.temp.removable;
    if (bm.removable) sigtemp(bm.bmapos.c_str());
    letsigs();
    tracopen(bm.bmapfd >= 0, bm.bmapname, "w+b");
    if (bm.bmapfd < 0) tempfatal(r, name);
    guardwrite(bm.bmapfd, "the temporary file [" + bm.bmapname + "]");
}

// Not the run's to remove: a file the run reads, or the log about to be
// made there, which must keep the message that tells of the refusal.
[[noreturn]] void refuse(const std::string& what) {
    holdsigs();
    bm.removable = false;
    bm.temp.removable = false;
    sigtemp(nullptr);
    letsigs();
    fatalerr(strfmt("getbmap():  Temporary file [%s] is %s", bm.bmapname.c_str(), what.c_str()));
}

// A later document's files are opened while the store exists: one of them
// may be this very file, which the page clear would then overwrite and the
// end of the run remove. The log is made only at the first diagnostic, by a
// name that may lead here too.
void refuseclash() {
    struct stat st;
    if (fstat(bm.bmapfd, &st) != 0) return;
    std::string what = runfileof(st, bm.bmapfd);
    if (!what.empty()) refuse(what);
    if (logtocome(bm.bmapfd)) refuse("the log file [" + lg.logpath + "]");
}

// Writes `count` bytes of host-order words to the file at `offset`, as
// little-endian words; returns the number of bytes written (-1 on error).
long putwords(const uint32_t* words, long count, long offset) {
    if (!hostbig) return fullpwrite(bm.bmapfd, words, count, offset);
    static uint32_t swapped[BLKBYTES / 4];
    long done = 0;
    while (done < count) {
        long n = (count - done) / 4 < BLKBYTES / 4 ? (count - done) / 4 : BLKBYTES / 4;
        for (long i = 0; i < n; ++i) swapped[i] = swapword(words[done / 4 + i]);
        long put = fullpwrite(bm.bmapfd, swapped, n * 4, offset + done);
        if (put < 0) return done > 0 ? done : -1;
        done += put;
        if (put < n * 4) break;
    }
    return done;
}

// A window of `rows` rows and its slack, all zero; null when there is no room.
uint32_t* newwindow(int rows) {
    return new (std::nothrow) uint32_t[(size_t)ROWWORDS * rows + SLACKWORDS]();
}

void forget() {
    bm.drawlo = 5000;
    bm.drawhi = -1;
    bm.fastlo = 5000;
    bm.fasthi = -1;
}

// Reads up to `count` bytes of little-endian words from `offset` into host
// order; returns the number of bytes read (-1 on error).
long getwords(uint32_t* words, long count, long offset) {
    long got = fullpread(bm.bmapfd, words, count, offset);
    if (hostbig)
        for (long i = 0; i < got / 4; ++i) words[i] = swapword(words[i]);
    return got;
}

}   // namespace

bool whole() { return bm.winrows >= FILEROWS; }

void getbmap() {
    if (bm.bmapbuf != nullptr) {
        refuseclash();   // a later document's files, opened since
        return;
    }
    if (bm.winrows < WINROWS || bm.winrows > FILEROWS) bm.winrows = FILEROWS;
    bm.bmapbuf = newwindow(bm.winrows);
    if (bm.bmapbuf == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    const char* env = std::getenv("EPSBMAP");
    sigalso(keyrestore);
    catchsigs();
    keysetup();
    openbmap(env != nullptr ? env : "BMAP.TMP", env != nullptr);
    refuseclash();
    clearbmap();
}

// Zero bytes for a whole file in one write. Never written to, the pages
// stay the system's shared zero page and cost no memory of their own.
static char zerofile[FILEBLOCKS * BLKBYTES];

// Writes zeros over the file's rows lo to hi; false when the file takes
// fewer bytes.
static bool zerorows(int lo, int hi) {
    if (lo > hi) return true;
    long n = (long)ROWBYTES * (hi - lo + 1);
    return fullpwrite(bm.bmapfd, zerofile, n, (long)ROWBYTES * lo) == n;
}

// Zeros the window's rows lo to hi, as far as the window holds them.
static void zerowindow(int lo, int hi) {
    if (lo < bm.blklo) lo = bm.blklo;
    if (hi > bm.blkhi) hi = bm.blkhi;
    if (lo > hi) return;
    std::memset(bm.bmapbuf + ROWWORDS * (lo - bm.blkrow), 0, (size_t)ROWBYTES * (hi - lo + 1));
}

// A page still being printed behind the drawing keeps its window: the next
// is drawn in the other, which the page before it left with its stretch of
// rows to zero. Where there is no room for a second window, the printing
// is waited for.
static void turnpage() {
    if (bm.otherbuf == nullptr) bm.otherbuf = newwindow(FILEROWS);
    if (bm.otherbuf == nullptr) return behindwait();
    std::swap(bm.bmapbuf, bm.otherbuf);
    std::swap(bm.drawlo, bm.otherlo);
    std::swap(bm.drawhi, bm.otherhi);
    releasepage();
}

// The first clear writes the whole file, so that it has its size and a disk
// without room is found before the first page. After that only the rows
// written since the last clear can hold ink: a blank page clears for free.
// The whole-page window stays in place, and only the rows drawn since the
// clear, or read from the file, are zeroed; a narrower window is emptied,
// and the next access places it anew.
void clearbmap() {
    if (bm.bmapbuf == nullptr) getbmap();   // a page begun before any document set up the store
    if (turnowed() && whole()) turnpage();
    if (whole()) {
        zerowindow(bm.drawlo, bm.drawhi);
        zerowindow(bm.filelo, bm.filehi);
    } else {
        std::memset(bm.bmapbuf, 0, (size_t)ROWBYTES * bm.winrows);
    }
    bool ok = bm.sized ? zerorows(bm.filelo, bm.filehi) : zerorows(0, FILEROWS - 1);
    if (!ok) fatalerr("getbmap():  Cannot clear temporary file");
    bm.sized = true;
    bm.filelo = 5000;
    bm.filehi = -1;
    forget();
    bm.blkrow = 0;
    bm.blklo = whole() ? 0 : 5000;
    bm.blkhi = whole() ? FILEROWS - 1 : -1;
}

// The window's rows lo to hi (from row blkrow at the window's start) go to
// the file.
static void writerows(int lo, int hi) {
    if (lo > hi) return;
    long n = (long)ROWBYTES * (hi - lo + 1);
    const uint32_t* from = bm.bmapbuf + (ROWBYTES / 4) * (lo - bm.blkrow);
    if (putwords(from, n, (long)ROWBYTES * lo) != n) fatalerr("rd_bitmap():  Cannot flush bitmap");
    if (lo < bm.filelo) bm.filelo = (int16_t)lo;
    if (hi > bm.filehi) bm.filehi = (int16_t)hi;
}

// Rows lo to hi of a window that starts at row c: those the file holds
// since the clear are read, the others are zero.
static void fillrows(int lo, int hi, int c) {
    if (lo > hi) return;
    int flo = lo > bm.filelo ? lo : bm.filelo;
    int fhi = hi < bm.filehi ? hi : bm.filehi;
    uint32_t* at = bm.bmapbuf + (ROWBYTES / 4) * (lo - c);
    if (flo > fhi) {
        std::memset(at, 0, (size_t)ROWBYTES * (hi - lo + 1));
        return;
    }
    std::memset(at, 0, (size_t)ROWBYTES * (flo - lo));
    std::memset(at + (ROWBYTES / 4) * (fhi + 1 - lo), 0, (size_t)ROWBYTES * (hi - fhi));
    long n = (long)ROWBYTES * (fhi - flo + 1);
    long got = getwords(at + (ROWBYTES / 4) * (flo - lo), n, (long)ROWBYTES * flo);
    if (got != n) {
        std::fputs(strfmt("\r\n<%ld bytes read, should be 24000>", got).c_str(), stdout);
        std::fflush(stdout);
        fatalerr("rd_bitmap():  Cannot read bitmap");
    }
}

// Moves the window so that it starts at row c. Rows that stay in it stay in
// memory, moved to their new places, drawn or not; of the rows that leave,
// those drawn into go to the file; of the rows that come in, only those the
// file holds since the clear are read.
static void loadwindow(int16_t c) {
    int lo = c, hi = c + bm.winrows - 1;
    int klo = bm.blklo > lo ? bm.blklo : lo, khi = bm.blkhi < hi ? bm.blkhi : hi;   // kept
    if (klo > khi) {
        writerows(bm.drawlo, bm.drawhi);
        forget();
    } else {
        writerows(bm.drawlo, bm.drawhi < klo - 1 ? bm.drawhi : klo - 1);
        writerows(bm.drawlo > khi + 1 ? bm.drawlo : khi + 1, bm.drawhi);
        std::memmove(bm.bmapbuf + (ROWBYTES / 4) * (klo - c),
                     bm.bmapbuf + (ROWBYTES / 4) * (klo - bm.blkrow),
                     (size_t)ROWBYTES * (khi - klo + 1));
        if (bm.drawlo < klo) bm.drawlo = (int16_t)klo;
        if (bm.drawhi > khi) bm.drawhi = (int16_t)khi;
    }
    if (klo > khi) {
        fillrows(lo, hi, c);
    } else {
        fillrows(lo, klo - 1, c);
        fillrows(khi + 1, hi, c);
    }
    bm.blkrow = c;
    bm.blklo = c;
    bm.blkhi = (int16_t)hi;
}

[[noreturn]] __attribute__((noinline, cold)) static void outofrange(int16_t y, int16_t xw) {
    std::fputs(strfmt("\r\nBitmap read out of range X = %d, Y = %d\r\n", xw, y).c_str(), stdout);
    std::fflush(stdout);
    fatalerr("rd_bitmap():  Out of range pointer");
}

// The window's first row for a window that should start at row c: inside
// the file.
static int16_t windowat(int c) {
    int most = FILEROWS - bm.winrows;
    return (int16_t)(c < 0 ? 0 : c > most ? most : c);
}

// Drawing places the row 30 rows above the window's bottom.
__attribute__((noinline)) static void drawmiss(int16_t y) { loadwindow(windowat(y - WINBELOW)); }

void setwindow(int rows) {
    behindwait();   // a page printed behind may still read the window given up here
    if (rows < WINROWS) rows = WINROWS;
    if (rows > FILEROWS) rows = FILEROWS;
    if (bm.bmapbuf == nullptr) {
        bm.winrows = rows;
        return;
    }
    writerows(bm.drawlo, bm.drawhi);
    uint32_t* fresh = newwindow(rows);
    if (fresh == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    delete[] bm.bmapbuf;
    bm.bmapbuf = fresh;
    bm.winrows = rows;
    forget();
    bm.blkrow = 0;
    bm.blklo = 5000;
    bm.blkhi = -1;
}

// The whole-page window counts as drawn a stretch of rows around the row
// asked for, as the narrow window would hold them, so that the rows of a
// text line that follow are served by rd_bitmap's first test alone.
static void drawnnear(int16_t y) {
    int lo = y - WINBELOW < 0 ? 0 : y - WINBELOW;
    int hi = y + WINROWS - WINBELOW > TOPROW + 1 ? TOPROW + 1 : y + WINROWS - WINBELOW;
    if (lo < bm.drawlo) bm.drawlo = (int16_t)lo;
    if (hi > bm.drawhi) bm.drawhi = (int16_t)hi;
    bm.fastlo = bm.drawlo;
    bm.fasthi = (int16_t)(bm.drawhi - 1);
}

// Every row handed out that rd_bitmap's first test does not pass: the
// range stop, the narrow window's moves and the record of what it drew, and
// the whole window's growing stretch of rows drawn.
__attribute__((noinline)) static uint32_t* drawslow(int16_t y, int16_t xw) {
    if (xw < 0 || y < 0 || xw > ROWWORDS || y > TOPROW) outofrange(y, xw);
    if (y < bm.blklo || y > bm.blkhi) drawmiss(y);
    if (whole()) {
        drawnnear(y);
    } else {
        // What is written may reach word 0 of the row above (word 60 of this one).
        if (y < bm.drawlo) bm.drawlo = y;
        int16_t top = y < bm.blkhi ? (int16_t)(y + 1) : y;
        if (top > bm.drawhi) bm.drawhi = top;
    }
    return bm.bmapbuf + ROWWORDS * (y - bm.blkrow) + xw;
}

// Kept to one test and an address, so that the compositing's call for every
// glyph row costs next to nothing where it is inlined: the rows served so
// are those of the whole page's window counted as drawn, which start at its
// first word.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if ((uint16_t)xw > ROWWORDS || y < bm.fastlo || y > bm.fasthi) return drawslow(y, xw);
    return bm.bmapbuf + ROWWORDS * y + xw;
}

bool rowsblank(int lo, int hi) {
    return whole() && (hi < bm.drawlo || lo > bm.drawhi) && (hi < bm.filelo || lo > bm.filehi);
}

const uint32_t* rd_prtrow(int16_t y) { return rd_prtrows(y, 1); }

const uint32_t* rd_prtrows(int16_t y, int n) {
    if (y - n + 1 < bm.blklo || y > bm.blkhi) loadwindow(windowat(y - (bm.winrows - 1)));
    return bm.bmapbuf + (ROWBYTES / 4) * (y - bm.blkrow);
}
