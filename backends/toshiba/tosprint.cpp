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

#include "backends/toshiba/outgraph.h"
#include "backends/toshiba/tosbehind.h"
#include "backends/toshiba/tosdevice.h"
#include "backends/toshiba/tosout.h"
#include "backends/toshiba/tospage.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/replace.h"

namespace toshiba {

static const char pagestart[] = "\033\032I\033G\033L07";
static const char pageend[] =
    "\0334\f\033\032I\n"
    "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";

// The top row is never scanned: with ink there alone the page still prints
// only its top band, as an empty page does. Rows never drawn are blank.
int16_t lowink() {
    for (int r = 0; r < TSHROWS - 1; r++) {
        if (!prtdrawn(r)) continue;
        const uint32_t* row = prtrow(r);
        for (int w = TSHWORDS - 1; w >= 0; w--)
            if (row[w] != 0) return int16_t(r);
    }
    return TSHROWS - 2;
}

bool printpage(const pageview& v) {
    pv = v;
    tos.outerrno = 0;
    errno = 0;
    int16_t low = lowink();
    int16_t bottom = int16_t(24 * (low / 24));
    tosput(pagestart, sizeof pagestart - 1);
    for (int t = TSHROWS - 1; t >= bottom; t -= 24) outgraph(int16_t(t));
    tosput(pageend, sizeof pageend - 1);
    tosflush();
    pv = pageview{};
    if (std::fflush(dv.outstream) != 0 && tos.outerrno == 0)
        tos.outerrno = errno != 0 ? errno : EIO;
    if (!std::ferror(dv.outstream)) replpage(dv.outslot);
    return !(std::ferror(dv.outstream) && tos.outerrno == ENOSPC);
}

void diskfull() { fatalerr("prtbmap(): Output error -- disk storage probably full"); }

// The page before is printed first, or the run ends there; this page is
// printed behind the drawing of the next where it can be.
void prtbmap() {
    if (waitpage()) diskfull();
    if (printbehind()) return;
    if (!printpage(pagenow())) diskfull();
}

}   // namespace toshiba
