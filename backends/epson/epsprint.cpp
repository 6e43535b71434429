// The page as Epson 9-pin bit-image graphics.
//
// Stream of one page:
//   ESC 3 0                     line spacing 0, so CR never moves the paper
//   per pass with ink:  [ESC J n]... ESC * 3 nL nH data[nL + 256 nH] CR
//   ESC 2 FF                    line spacing 1/6 inch, form feed
// A graphics byte is one pixel column of eight pins 3/216 inch apart, bit 7
// the top pin. Band row r (0 = top of the band) is printed by pass r mod 3 on
// pin r div 3; the passes are 1/216 inch apart, the bands 24/216 inch.
// In ESC * 3 the printer cannot fire a pin in two neighbouring columns; with
// DOTS=all each pass goes as two, its even columns and then its odd, so that
// every dot lands.
#include "backends/epson/epsprint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "backends/epson/devhooks.h"
#include "backends/epson/epsbehind.h"
#include "backends/epson/keypoll.h"
#include "backends/epson/passbytes.h"
#include "core/base/dotpasses.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/replace.h"
#include "core/base/switchstate.h"

namespace epson {

epsprint ep = {0};

namespace {

// The page that the stream is made from: the page being drawn, or the page
// printed behind the drawing of the next.
pageview src;

int outerrno = 0;   // the system's code for the first failed write of the page

// The page's stream is gathered whole and goes out in one write at its end,
// as the stream's own buffer did before; passes are turned into bytes in
// place. The largest page (every pass full) takes 98 x 3 passes of 1926
// bytes, its paper feeds and its first and last commands.
constexpr size_t PAGEBYTES = 600000;
uint8_t page[PAGEBYTES];
size_t pagelen = 0;
bool paging = false;   // inside prtbmap: bytes gather in page

void putstream(const void* p, size_t n) {
    if (std::fwrite(p, 1, n, dv.outstream) != n && outerrno == 0) outerrno = errno ? errno : EIO;
}

// The gathered bytes to the output file. The stream was flushed when the
// page began, so they go to its file directly, behind all it held; what a
// failed write leaves goes through the stream after all, so that the stream
// records the failure as it did when it sent the page itself.
void sendpage() {
    int fd = fileno(dv.outstream);
    size_t done = 0;
    while (done < pagelen) {
        ssize_t k = write(fd, page + done, pagelen - done);
        if (k <= 0) {
            errno = 0;
            putstream(page + done, pagelen - done);
            break;
        }
        done += (size_t)k;
    }
    pagelen = 0;
}

void putout(const void* p, size_t n) {
    if (!paging) return putstream(p, n);
    if (pagelen + n > PAGEBYTES) sendpage();
    std::memcpy(page + pagelen, p, n);
    pagelen += n;
}

void putcmd(uint8_t a, uint8_t b) {
    const uint8_t cmd[3] = {0x1B, a, b};
    putout(cmd, 3);
}

// Bytes of the ESC J commands that send an owed advance of n/216 inch.
size_t feedbytes(int n) { return 3 * (size_t)(n / 255 + (n % 255 > 0 ? 1 : 0)); }

// The pass header: ESC * 3 nL nH for n graphics bytes.
void putheader(int n) {
    const uint8_t head[5] = {0x1B, 0x2A, 0x03, (uint8_t)(n % 256), (uint8_t)(n / 256)};
    putout(head, 5);
}

void putcr() {
    const uint8_t cr = 0x0D;
    putout(&cr, 1);
}

// One pass of eight pin rows, its bytes made where they are sent: behind
// the owed advance and the header that they need if they have ink.
void sendpass(const uint32_t* const rows[8]) {
    size_t before = feedbytes(ep.pendfeed) + 5;
    if (pagelen + before + PAGECOLS + 1 > PAGEBYTES) sendpage();
    uint8_t* data = page + pagelen + before;
    int n = passbytes(rows, data);
    if (n == 0) return;
    outfeed(0);
    putheader(n);
    pagelen += (size_t)n;   // the data, already in place
    putcr();
}

// Pass p of the band whose top row is t (band rows p, p + 3, ..., p + 21,
// one pin each, top pin first). With DOTS=all it goes as two passes, the
// even columns and then the odd, the head returned between them on the
// same paper line; a pass without a dot is not sent.
void bandpass(const uint32_t* top, int p) {
    const uint32_t* rows[8];
    for (int q = 0; q < 8; ++q) rows[q] = top - ROWWORDS * (p + 3 * q);
    if (!sw.alldots) return sendpass(rows);
    alignas(32) uint32_t buf[8 * ROWWORDS];
    const uint32_t* half[8];
    for (uint32_t mask : PASSMASK)
        if (passrows(rows, 8, ROWWORDS, mask, buf, half)) sendpass(half);
}

void printband(int16_t t) {
    if (pageblank(src, t - BANDROWS + 1, t)) {   // a margin: three blank passes
        outfeed(BANDROWS);
        return;
    }
    // Row t - r lies r rows before row t.
    const uint32_t* top = pagerow(src, t);
    bandpass(top, 0);
    outfeed(1);
    bandpass(top, 1);
    outfeed(1);
    bandpass(top, 2);
    outfeed(22);
}

}   // namespace

void outfeed(int16_t n) {
    if (n != 0) {
        ep.pendfeed = (int16_t)(ep.pendfeed + n);
        return;
    }
    for (int i = 0; i < ep.pendfeed / 255; ++i) putcmd(0x4A, 0xFF);
    if (ep.pendfeed % 255 > 0) putcmd(0x4A, (uint8_t)(ep.pendfeed % 255));
    ep.pendfeed = 0;
}

void outpass(const uint8_t* pass) {
    int n = PAGECOLS;
    uint64_t tail8;
    while (n >= 8 && (std::memcpy(&tail8, pass + n - 8, 8), tail8 == 0)) n -= 8;
    while (n > 0 && pass[n - 1] == 0) --n;
    if (n == 0) return;
    outfeed(0);
    putheader(n);
    putout(pass, (size_t)n);
    putcr();
}

void flushpage() {
    if (paging && dv.outstream != nullptr) putstream(page, pagelen);
    pagelen = 0;
    paging = false;
}

bool printpage(const pageview& v) {
    src = v;
    std::clearerr(dv.outstream);
    outerrno = 0;
    ep.pendfeed = 0;
    errno = 0;
    if (std::fflush(dv.outstream) != 0) outerrno = errno ? errno : EIO;
    paging = true;
    pagelen = 0;
    putcmd(0x33, 0x00);
    for (int t = FIRSTBAND; t - BANDROWS >= 0; t -= BANDROWS) printband((int16_t)t);
    // The owed advance of the bottom margin is not sent: FF positions the paper.
    const uint8_t tail[3] = {0x1B, 0x32, 0x0C};
    putout(tail, 3);
    sendpage();
    paging = false;
    src = pageview{};
    errno = 0;
    if (std::fflush(dv.outstream) != 0 && outerrno == 0) outerrno = errno;
    if (!std::ferror(dv.outstream)) replpage(dv.outslot);
    return !(std::ferror(dv.outstream) && outerrno == ENOSPC);
}

void diskfull() { fatalerr("prtbmap(): Output error -- disk storage probably full"); }

// The page before is printed first, or the run ends there; this page is
// printed behind the drawing of the next where it can be.
void prtbmap() {
    if (waitpage()) diskfull();
    std::fputc('p', stderr);
    if (keywaiting()) fatalerr("prtbmap(): Operator abort");
    if (printbehind()) return;
    if (!printpage(pagenow())) diskfull();
}

}   // namespace epson
