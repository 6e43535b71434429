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

#include "backends/epson/bitmapfile.h"
#include "backends/epson/keypoll.h"
#include "core/dvi/dvistate.h"
#include "core/front/messages.h"
#include "core/render/backend.h"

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

// Spreads the 24 rows below and including row t over the three passes.
void fillpasses(int16_t t, uint8_t (*pass)[PAGECOLS]) {
    for (int r = 0; r < BANDROWS; ++r) {
        const uint32_t* row = rd_bitmap((int16_t)(t - r), 0);
        uint8_t* dst = pass[r % 3];
        const uint8_t pin = (uint8_t)(0x80 >> (r / 3));
        for (int k = 0; k < ROWWORDS; ++k) {
            // Only set bits cost anything: a page is mostly white.
            for (uint32_t w = row[k]; w != 0;) {
                int b = __builtin_clz(w);
                dst[32 * k + b] |= pin;
                w &= ~(0x80000000u >> b);
            }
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

}  // namespace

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
