// The temporary-file page bitmap and its 100-row window.
#include "backends/epson/bitmapfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/epson/keypoll.h"
#include "backends/epson/sigclean.h"
#include "core/dvi/dvistate.h"
#include "core/front/fileopen.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"
#include "core/front/switches.h"
#include "core/render/backend.h"

bmapstate bm = {nullptr, -1, 0, 5000, -1, std::string(), std::string(), false};

namespace {

constexpr bool hostbig = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

uint32_t swapword(uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
}

// Opens the file with the termination signals held back, so that a Ctrl-C
// can never fall between the file coming into being and the handler
// learning that it must remove it.
void openbmap() {
    holdsigs();
    bm.bmapfd = openhandle(bm.bmapname, O_RDWR | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    struct stat st;
    bm.removable = bm.bmapfd >= 0 && fstat(bm.bmapfd, &st) == 0 && S_ISREG(st.st_mode);
    if (bm.removable) sigtemp(bm.bmapos.c_str());
    letsigs();
}

// A store named like a file the run has open would empty that file now and
// remove it at the end: the DVI file lost, or the output gone with the run
// reported as done.
void refuseopen() {
    const struct { FILE* f; const char* what; } open[] = {
        {dv.dvistream, "the DVI file"}, {dv.outstream, "the output file"}, {lg.logstream, "the log file"}};
    for (const auto& o : open)
        if (samefile(o.f, bm.bmapname))
            fatalerr(strfmt("getbmap():  Temporary file [%s] is %s", bm.bmapname.c_str(), o.what));
}

// The log is made only at the first diagnostic, by a name that may be this
// very file: it would empty the page midway and vanish with the store at the
// end. The file is left to become the log that tells of the refusal.
void refuselog() {
    if (!sw.logging || lg.logstream != nullptr || lg.logpath.empty()) return;
    struct stat made, log;
    if (fstat(bm.bmapfd, &made) != 0 || stat(osname(lg.logpath).c_str(), &log) != 0) return;
    if (made.st_dev != log.st_dev || made.st_ino != log.st_ino) return;
    bm.removable = false;
    sigtemp(nullptr);
    fatalerr(strfmt("getbmap():  Temporary file [%s] is the log file", bm.bmapname.c_str()));
}

// Writes `count` bytes of host-order words to the file at `offset`, as
// little-endian words; returns the number of bytes written (-1 on error).
long putwords(const uint32_t* words, long count, long offset) {
    if (!hostbig) return fullpwrite(bm.bmapfd, words, count, offset);
    static uint32_t swapped[BLKBYTES / 4];
    long n = count / 4 < BLKBYTES / 4 ? count / 4 : BLKBYTES / 4;
    for (long i = 0; i < n; ++i) swapped[i] = swapword(words[i]);
    return fullpwrite(bm.bmapfd, swapped, n * 4, offset);
}

// Reads up to `count` bytes of little-endian words from `offset` into host
// order; returns the number of bytes read (-1 on error).
long getwords(uint32_t* words, long count, long offset) {
    long got = fullpread(bm.bmapfd, words, count, offset);
    if (hostbig)
        for (long i = 0; i < got / 4; ++i) words[i] = swapword(words[i]);
    return got;
}

}  // namespace

void getbmap() {
    if (bm.bmapbuf != nullptr) {
        refuseopen();   // a later document's files, opened since
        refuselog();
        return;
    }
    bm.bmapbuf = new (std::nothrow) uint32_t[BUFBYTES / 4]();
    if (bm.bmapbuf == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    const char* env = std::getenv("EPSBMAP");
    bm.bmapname = env != nullptr ? env : "BMAP.TMP";
    bm.bmapos = osname(bm.bmapname);
    refuseopen();
    catchsigs();
    keysetup();
    openbmap();
    tracopen(bm.bmapfd >= 0, bm.bmapname, "w+b");
    if (bm.bmapfd < 0) fatalerr("getbmap():  Cannot allocate temporary file");
    refuselog();
    clearbmap();
}

// Writes the file's rows lo to hi from the zeroed window, a window's worth
// at a time; false when the file takes fewer bytes.
static bool zerorows(int lo, int hi) {
    for (int r = lo; r <= hi; r += WINROWS) {
        long n = (long)ROWBYTES * ((hi - r + 1) < WINROWS ? (hi - r + 1) : WINROWS);
        if (putwords(bm.bmapbuf, n, (long)ROWBYTES * r) != n) return false;
    }
    return true;
}

// The first clear writes the whole file, so that it has its size and a disk
// without room is found before the first page. After that only the rows
// written since the last clear can hold ink: a blank page clears for free.
void clearbmap() {
    if (bm.bmapbuf == nullptr) getbmap();   // a page begun before any document set up the store
    std::memset(bm.bmapbuf, 0, BLKBYTES);
    bool ok = bm.sized ? zerorows(bm.filelo, bm.filehi) : zerorows(0, FILEBLOCKS * WINROWS - 1);
    if (!ok) fatalerr("getbmap():  Cannot clear temporary file");
    bm.sized = true;
    bm.filelo = 5000;
    bm.filehi = -1;
    bm.drawlo = 5000;
    bm.drawhi = -1;
    bm.blkrow = 0;
    bm.blklo = 5000;
    bm.blkhi = -1;
}

// The rows of the window that were drawn into go back to the file.
static void writeback() {
    if (bm.drawlo > bm.drawhi) return;
    long n = (long)ROWBYTES * (bm.drawhi - bm.drawlo + 1);
    const uint32_t* from = bm.bmapbuf + (ROWBYTES / 4) * (bm.drawlo - bm.blkrow);
    if (putwords(from, n, (long)ROWBYTES * bm.drawlo) != n) fatalerr("rd_bitmap():  Cannot flush bitmap");
    if (bm.drawlo < bm.filelo) bm.filelo = bm.drawlo;
    if (bm.drawhi > bm.filehi) bm.filehi = bm.drawhi;
    bm.drawlo = 5000;
    bm.drawhi = -1;
}

// Fills the window with rows c to c + 99: those the file holds since the
// clear are read, the others are zero.
static void fillwindow(int16_t c) {
    int lo = c > bm.filelo ? c : bm.filelo;
    int hi = c + WINROWS - 1 < bm.filehi ? c + WINROWS - 1 : bm.filehi;
    if (lo > hi) {
        std::memset(bm.bmapbuf, 0, BLKBYTES);
        return;
    }
    std::memset(bm.bmapbuf, 0, (size_t)ROWBYTES * (lo - c));
    std::memset(bm.bmapbuf + (ROWBYTES / 4) * (hi + 1 - c), 0, (size_t)ROWBYTES * (c + WINROWS - 1 - hi));
    long n = (long)ROWBYTES * (hi - lo + 1);
    long got = getwords(bm.bmapbuf + (ROWBYTES / 4) * (lo - c), n, (long)ROWBYTES * lo);
    if (got != n) {
        std::fputs(strfmt("\r\n<%ld bytes read, should be 24000>", got).c_str(), stdout);
        std::fflush(stdout);
        fatalerr("rd_bitmap():  Cannot read bitmap");
    }
}

// Moves the window so that it starts at row c.
static void loadwindow(int16_t c) {
    writeback();
    bm.blklo = c;
    bm.blkhi = (int16_t)(c + WINROWS - 1);
    fillwindow(c);
    bm.blkrow = c;
}

[[noreturn]] __attribute__((noinline, cold)) static void outofrange(int16_t y, int16_t xw) {
    std::fputs(strfmt("\r\nBitmap read out of range X = %d, Y = %d\r\n", xw, y).c_str(), stdout);
    std::fflush(stdout);
    fatalerr("rd_bitmap():  Out of range pointer");
}

// Drawing places the row 30 rows above the window's bottom.
__attribute__((noinline)) static void drawmiss(int16_t y) {
    loadwindow((int16_t)(y - WINBELOW < 0 ? 0 : y - WINBELOW));
}

// Kept small, so that the compositing's call for every glyph row can be
// inlined: the range stop and the window's move are out of line.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (xw < 0 || y < 0 || xw > ROWWORDS || y > TOPROW) outofrange(y, xw);
    if (y < bm.blklo || y > bm.blkhi) drawmiss(y);
    // What is written may reach word 0 of the row above (word 60 of this one).
    if (y < bm.drawlo) bm.drawlo = y;
    int16_t top = y < bm.blkhi ? (int16_t)(y + 1) : y;
    if (top > bm.drawhi) bm.drawhi = top;
    return bm.bmapbuf + (ROWBYTES / 4) * (y - bm.blkrow) + xw;
}

const uint32_t* rd_prtrow(int16_t y) {
    if (y < bm.blklo || y > bm.blkhi) loadwindow((int16_t)(y - (WINROWS - 1) < 0 ? 0 : y - (WINROWS - 1)));
    return bm.bmapbuf + (ROWBYTES / 4) * (y - bm.blkrow);
}
