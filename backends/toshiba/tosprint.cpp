// prtbmap: the page bitmap of tshdrv as the Toshiba P-1351's command stream.
//
// A page is
//   ESC SUB "I" ESC "G" ESC "L" "07"                 page start
//   band* (one per 24 rows, top of the page first)   see outgraph
//   ESC "4"  FF  ESC SUB "I" LF  ESC "2" ESC "(" "09,17,...,F3."   page end
// Each band is 1280 columns of 4 bytes; byte g of a column holds band rows
// 6g (bit 0x20) to 6g + 5 (bit 0x01), always with 0x40 set, so the graphics
// data stays printable.
#include "backends/toshiba/tosprint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backends/toshiba/membitmap.h"
#include "core/dvi/dvistate.h"
#include "core/front/messages.h"
#include "core/render/backend.h"

tosstate tos;

static const char pagestart[] = "\033\032I\033G\033L07";
static const char pageend[] = "\0334\f\033\032I\n"
                              "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";

void tosput(const void* bytes, size_t n)
{
    if (std::fwrite(bytes, 1, n, dv.outstream) != n && tos.outerrno == 0)
        tos.outerrno = errno != 0 ? errno : EIO;
}

// Row 1619 is never scanned: with ink there alone the page still prints
// only its top band, as an empty page does.
int16_t lowink()
{
    for (int r = 0; r < TSHROWS - 1; r++) {
        const uint32_t* row = mb.rowtable[r];
        for (int w = TSHWORDS - 1; w >= 0; w--)
            if (row[w] != 0)
                return int16_t(r);
    }
    return TSHROWS - 2;
}

// Rows below row 0 (the lowest band reaches down to row -12) are blank.
void buildband(int16_t top, uint8_t* bandbuf)
{
    std::memset(bandbuf, 0x40, 4 * TSHCOLS);
    bandbuf[4 * TSHCOLS] = 0;
    for (int j = 0; j < 24 && top - j >= 0; j++) {
        const uint32_t* row = mb.rowtable[top - j];
        uint8_t* grp = bandbuf + j / 6;
        const uint8_t bit = uint8_t(0x20 >> (j % 6));
        for (int w = 0; w < TSHWORDS; w++) {
            for (uint32_t word = row[w]; word != 0; word &= word - 1) {
                int c = 32 * w + 31 - __builtin_ctz(word);
                grp[4 * c] |= bit;
            }
        }
    }
}

// Checks only this page: an error left from an earlier page (one that was
// not a full disk) is kept, so that closing the file still reports it.
void prtbmap()
{
    tos.outerrno = 0;
    errno = 0;
    int16_t low = lowink();
    int16_t bottom = int16_t(24 * (low / 24));
    tosput(pagestart, sizeof pagestart - 1);
    uint8_t bandbuf[BANDBUF];
    for (int t = TSHROWS - 1; t >= bottom; t -= 24) {
        buildband(int16_t(t), bandbuf);
        outgraph(bandbuf);
    }
    tosput(pageend, sizeof pageend - 1);
    if (std::fflush(dv.outstream) != 0 && tos.outerrno == 0)
        tos.outerrno = errno != 0 ? errno : EIO;
    if (std::ferror(dv.outstream) && tos.outerrno == ENOSPC)
        fatalerr("prtbmap(): Output error -- disk storage probably full");
}
