// The block-cached page bitmap of necdrv. With a buffer for every block the
// page is resident and none of this file's layout is used; a narrower cache
// keeps its blocks in the file as follows.
//
// "bmap.tmp" (no header), slot of block c at byte 16384 * c:
//   45 rows * 360 bytes   row k of the block at 360 * k: 90 words, each
//                         little-endian, bit 31 the leftmost pixel
//   45 * 4 bytes          the spill word (word 90) of rows 0 to 44
//   4 bytes               unused
// Only the slots of blocks written back since the last clear hold data; a
// block whose blkzero flag is set is produced as zeros, never read.
#include "backends/nec/blockbitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "backends/nec/necstate.h"
#include "core/base/behind.h"
#include "core/base/fileopen.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/sigclean.h"
#include "core/base/writeguard.h"
#include "core/device/backend.h"
#include "core/front/tempfile.h"

const char* const BMAPNAME = "bmap.tmp";

namespace {

constexpr int SPILLAT = BLKROWS * ROWW * 4;   // byte 16200: the spill words

void putle(unsigned char* p, uint32_t w) {
    p[0] = static_cast<unsigned char>(w);
    p[1] = static_cast<unsigned char>(w >> 8);
    p[2] = static_cast<unsigned char>(w >> 16);
    p[3] = static_cast<unsigned char>(w >> 24);
}

uint32_t getle(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A host whose words are little-endian already holds each row as the file
// does: a row is copied whole.
constexpr bool hostlittle = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

void putrow(unsigned char* img, const uint32_t* row) {
    if (hostlittle) {
        std::memcpy(img, row, ROWW * 4);
        return;
    }
    for (int w = 0; w < ROWW; ++w) putle(img + w * 4, row[w]);
}

void getrow(const unsigned char* img, uint32_t* row) {
    if (hostlittle) {
        std::memcpy(row, img, ROWW * 4);
        return;
    }
    for (int w = 0; w < ROWW; ++w) row[w] = getle(img + w * 4);
}

// Buffer (rows of 91 words) to file image (rows of 360 bytes, spill words
// in the slack), and back.
void packblock(const uint32_t* buf, unsigned char* img) {
    for (int k = 0; k < BLKROWS; ++k) {
        const uint32_t* row = buf + k * ROWSTRIDE;
        putrow(img + k * ROWW * 4, row);
        putle(img + SPILLAT + 4 * k, row[ROWW]);
    }
    putle(img + BLKBYTES - 4, buf[BLKWORDS - 1]);
}

void unpackblock(const unsigned char* img, uint32_t* buf) {
    for (int k = 0; k < BLKROWS; ++k) {
        uint32_t* row = buf + k * ROWSTRIDE;
        getrow(img + k * ROWW * 4, row);
        row[ROWW] = getle(img + SPILLAT + 4 * k);
    }
    buf[BLKWORDS - 1] = getle(img + BLKBYTES - 4);
}

// A failed or short transfer would print a page with lost ink and report
// success, so it stops the run.
[[noreturn]] void ioerror(const char* who, const char* what) {
    fatalerr(strfmt("%s():  Cannot %s temporary file [%s]", who, what, nb.temp.name.c_str()));
}

void writeslot(int v, const char* who) {
    packblock(nb.blkbuf[v], nb.image);
    if (fullpwrite(nb.bmapfd, nb.image, BLKBYTES, long(BLKBYTES) * nb.blkowner[v]) != BLKBYTES)
        ioerror(who, "write");
}

void readslot(int v, int c, const char* who) {
    if (fullpread(nb.bmapfd, nb.image, BLKBYTES, long(BLKBYTES) * c) != BLKBYTES)
        ioerror(who, "read");
    unpackblock(nb.image, nb.blkbuf[v]);
}

// Makes block c resident in the buffer that blknext names (first in, first
// out). Drawing writes the replaced block back when it was drawn into (a
// block only read is the same in the file, or known zero); printing, which
// changes nothing, only drops it.
__attribute__((noinline)) void loadblock(int c, bool writeback, const char* who) {
    int v = nb.blknext;
    int old = nb.blkowner[v];
    if (writeback && nb.blkdirty[v]) {
        writeslot(v, who);
        nb.blkzero[old] = 0;
    }
    nb.blkdirty[v] = false;
    nb.blkaddr[old] = nullptr;
    if (nb.blkzero[c])
        std::memset(nb.blkbuf[v], 0, BLKBYTES);
    else
        readslot(v, c, who);
    nb.blkaddr[c] = nb.blkbuf[v];
    nb.blkslot[c] = int16_t(v);
    nb.blkowner[v] = int16_t(c);
    nb.blknext = int16_t((v + 1) % nb.usedbufs);
}

// Accesses outside rows 0..1979 or words 0..90 land in a zeroed spare row
// that is never printed; the xw words up to word 90 fit behind the address.
__attribute__((noinline)) uint32_t* outside(int16_t xw) {
    std::memset(nb.spare, 0, sizeof nb.spare);
    return (xw >= 0 && xw <= ROWW) ? nb.spare + xw : nb.spare;
}

// The moving window: accesses outside the page, and blocks loaded on demand.
__attribute__((noinline)) uint32_t* blockword(int16_t y, int16_t xw, bool writeback,
                                              const char* who) {
    if (!nb.bmapopen || y < 0 || y >= NROWS || xw < 0 || xw > ROWW) return outside(xw);
    int c = y / BLKROWS;
    if (nb.blkaddr[c] == nullptr) loadblock(c, writeback, who);
    if (writeback) nb.blkdirty[nb.blkslot[c]] = true;
    return nb.blkaddr[c] + (y % BLKROWS) * ROWSTRIDE + xw;
}

bool onpage(int16_t y, int16_t xw) { return unsigned(y) < unsigned(NROWS) && unsigned(xw) <= ROWW; }

// The handler removes the file by a name kept ready in a fixed buffer; a
// name too long for it is not one the run can promise to remove, so the
// run stops rather than leave it behind after a signal.
bool handlername(const std::string& os) {
    if (os.size() >= sizeof bmaposname) return false;
    std::memcpy(bmaposname, os.c_str(), os.size() + 1);
    return true;
}

void createfile() {
    holdsigs();   // a Ctrl-C now must not leave the file behind
    tempopen r = opentemp(BMAPNAME, false, tempshape{BLKBYTES, (long)NBLOCKS * BLKBYTES}, nb.temp);
    nb.bmapfd = nb.temp.fd;
    tracopen(nb.bmapfd >= 0, nb.bmapfd >= 0 ? nb.temp.name : std::string(BMAPNAME), "w+b");
    if (nb.bmapfd >= 0 && !handlername(nb.temp.osname)) {
        droptemp(nb.temp);
        nb.bmapfd = -1;
        r = tempopen{tempfail::cannot, ""};
    }
    if (nb.bmapfd >= 0) {
        sigtemp(nb.temp.removable ? bmaposname : nullptr);
        catchsigs();
    }
    letsigs();
    if (nb.bmapfd < 0) tempfatal(r, BMAPNAME);
    guardwrite(nb.bmapfd, "the temporary file [" + nb.temp.name + "]");
}

// The resident page is one allocation; the moving window's buffers are one
// each, as the blocks they hold come and go.
void allocbufs() {
    int n = nb.nbufs < 2 ? 2 : nb.nbufs;   // a band's rows lie in two blocks at most
    if (n >= NBLOCKS) {
        nb.page = static_cast<uint32_t*>(std::calloc(PAGEWORDS, sizeof(uint32_t)));
        if (nb.page == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
        std::memset(nb.rowdrawn, 0, sizeof nb.rowdrawn);
        nb.usedbufs = 0;
        return;
    }
    nb.usedbufs = int16_t(n);
    for (int i = 0; i < n; ++i) {
        nb.blkbuf[i] = static_cast<uint32_t*>(std::calloc(BLKWORDS, sizeof(uint32_t)));
        if (nb.blkbuf[i] == nullptr)
            fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    }
}

}   // namespace

void clearrows(uint32_t* page, bool* drawn) {
    for (int y = 0; y < NROWS; ++y) {
        uint64_t eight = 0;
        while (y + 8 <= NROWS && (std::memcpy(&eight, drawn + y, 8), eight == 0)) y += 8;
        if (y >= NROWS) break;
        if (!drawn[y]) continue;
        int end = y;
        while (end < NROWS && drawn[end]) drawn[end++] = false;
        std::memset(page + y * ROWSTRIDE, 0, size_t(end - y) * ROWSTRIDE * sizeof(uint32_t));
        y = end;
    }
}

void getbmap() {
    if (nb.bmapopen) return;
    createfile();
    allocbufs();
    nb.bmapopen = true;
    clearbmap();   // a valid, empty page even before the first bop
}

// A page still being printed behind the drawing stays with the printing:
// the next is drawn in the second page, which the page before it left, as
// rows to clear. Where there is no room for a second page, the printing is
// waited for.
void turnpage() {
    if (nb.otherpage == nullptr)
        nb.otherpage = static_cast<uint32_t*>(std::calloc(PAGEWORDS, sizeof(uint32_t)));
    if (nb.otherpage == nullptr) return behindwait();
    std::swap(nb.page, nb.otherpage);
    std::swap_ranges(nb.rowdrawn, nb.rowdrawn + NROWS, nb.otherdrawn);
    releasepage();
}

void clearbmap() {
    if (!nb.bmapopen) return;
    if (nb.page != nullptr && turnowed()) turnpage();
    if (nb.page != nullptr) return clearrows(nb.page, nb.rowdrawn);
    int n = nb.usedbufs;
    for (int i = 0; i < n; ++i) {
        nb.blkaddr[i] = nb.blkbuf[i];
        nb.blkslot[i] = int16_t(i);
        nb.blkowner[i] = int16_t(i);
        std::memset(nb.blkbuf[i], 0, BLKBYTES);
        nb.blkzero[i] = 1;
        nb.blkdirty[i] = false;
    }
    for (int c = n; c < NBLOCKS; ++c) {
        nb.blkaddr[c] = nullptr;
        nb.blkzero[c] = 1;
    }
    nb.blknext = int16_t(n - 1);
}

// Called for every glyph row: with the page resident, the row's address and
// one mark for the clear are all it costs.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (nb.page != nullptr && onpage(y, xw)) {
        nb.rowdrawn[y] = true;
        return nb.page + y * ROWSTRIDE + xw;
    }
    return blockword(y, xw, true, "rd_bitmap");
}

const uint32_t* rd_prtrow(int16_t y, int16_t xw) {
    if (nb.page != nullptr && onpage(y, xw)) return nb.page + y * ROWSTRIDE + xw;
    return blockword(y, xw, false, "rd_prtrow");
}

bool rowuntouched(int16_t y) { return nb.page != nullptr && onpage(y, 0) && !nb.rowdrawn[y]; }

void flushbmap() {
    if (!nb.bmapopen || nb.page != nullptr) return;   // a resident page has nothing to write
    for (int i = 0; i < nb.usedbufs; ++i) {
        if (nb.blkdirty[i]) {
            writeslot(i, "flushbmap");
            nb.blkzero[nb.blkowner[i]] = 0;
            nb.blkdirty[i] = false;
        }
        nb.blkaddr[nb.blkowner[i]] = nullptr;
    }
}

void closebmap() {
    if (nb.bmapfd >= 0) {
        holdsigs();   // removed exactly once, by us or by the handler
        sigtemp(nullptr);
        unguardwrite(nb.bmapfd);
        droptemp(nb.temp);
        nb.bmapfd = -1;
        letsigs();
    }
    for (int i = 0; i < NBLOCKS; ++i) {
        std::free(nb.blkbuf[i]);
        nb.blkbuf[i] = nullptr;
        nb.blkaddr[i] = nullptr;
    }
    std::free(nb.page);
    nb.page = nullptr;
    std::free(nb.otherpage);
    nb.otherpage = nullptr;
    std::memset(nb.otherdrawn, 0, sizeof nb.otherdrawn);
    nb.usedbufs = 0;
    nb.bmapopen = false;
}
