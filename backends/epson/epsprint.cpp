// The page as Epson 9-pin bit-image graphics.
//
// Stream of one page:
//   ESC 3 0                     line spacing 0, so CR never moves the paper
//   per pass with ink:  [ESC J n]... ESC * 3 nL nH data[nL + 256 nH] CR
//   ESC 2 FF                    line spacing 1/6 inch, form feed
// A graphics byte is one pixel column of eight pins 3/216 inch apart, bit 7
// the top pin. Band row r (0 = top of the band) is printed by pass r mod 3 on
// pin r div 3; the passes are 1/216 inch apart, the bands 24/216 inch.
#include "backends/epson/epsprint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backends/epson/bitmapfile.h"
#include "backends/epson/keypoll.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/device/backend.h"
#include "core/render/bitspread.h"

epsprint ep = {0};

namespace {

int outerrno = 0;   // the system's code for the first failed write of the page

void putout(const void* p, size_t n) {
    if (std::fwrite(p, 1, n, dv.outstream) != n && outerrno == 0) outerrno = errno ? errno : EIO;
}

void putcmd(uint8_t a, uint8_t b) {
    const uint8_t cmd[3] = {0x1B, a, b};
    putout(cmd, 3);
}

// Spreads the 24 rows below and including row t over the three passes: pass
// p takes band rows p, p + 3, ..., p + 21, one pin each, top pin first.
void fillpasses(int16_t t, uint8_t (*pass)[PAGECOLS]) {
    // All 24 rows are resident together; row t - r lies r rows before row t.
    const uint32_t* top = rd_prtrows(t, BANDROWS);
    const uint32_t* rows[BANDROWS];
    for (int r = 0; r < BANDROWS; ++r) rows[r] = top - ROWWORDS * r;
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < ROWWORDS; ++k) {
            uint32_t word[8], any = 0;
            for (int q = 0; q < 8; ++q) any |= word[q] = rows[p + 3 * q][k];
            if (any == 0) continue;   // a page is mostly white
            for (int b = 0; b < 4; ++b) {
                int shift = 24 - 8 * b;
                if (((any >> shift) & 0xff) == 0) continue;
                uint64_t acc = 0;
                for (int q = 0; q < 8; ++q)
                    acc |= spread.lane[(word[q] >> shift) & 0xff] << (7 - q);
                uint8_t* dst = pass[p] + 32 * k + 8 * b;
                for (int i = 0; i < 8; ++i) dst[i] = laneof(acc, i);
            }
        }
}

void printband(int16_t t) {
    uint8_t pass[3][PAGECOLS] = {};
    fillpasses(t, pass);
    outpass(pass[0]);
    outfeed(1);
    outpass(pass[1]);
    outfeed(1);
    outpass(pass[2]);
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
    const uint8_t head[5] = {0x1B, 0x2A, 0x03, (uint8_t)(n % 256), (uint8_t)(n / 256)};
    putout(head, 5);
    putout(pass, (size_t)n);
    const uint8_t cr = 0x0D;
    putout(&cr, 1);
}

void prtbmap() {
    std::fputc('p', stderr);
    if (keywaiting()) fatalerr("prtbmap(): Operator abort");
    std::clearerr(dv.outstream);
    outerrno = 0;
    ep.pendfeed = 0;
    putcmd(0x33, 0x00);
    for (int t = FIRSTBAND; t - BANDROWS >= 0; t -= BANDROWS) printband((int16_t)t);
    // The owed advance of the bottom margin is not sent: FF positions the paper.
    const uint8_t tail[3] = {0x1B, 0x32, 0x0C};
    putout(tail, 3);
    errno = 0;
    if (std::fflush(dv.outstream) != 0 && outerrno == 0) outerrno = errno;
    if (std::ferror(dv.outstream) && outerrno == ENOSPC)
        fatalerr("prtbmap(): Output error -- disk storage probably full");
}
