#include "backends/epson/epsbehind.h"

#include <cstdio>

#include "backends/epson/epsbitmap.h"
#include "backends/epson/epsprint.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"

namespace {

// The page in flight and its stretch of rows drawn; the drawing zeroes it
// again when it turns back to it, two pages on (bm.otherlo and bm.otherhi
// hold the stretch till then).
uint32_t* printing = nullptr;
int printlo = 5000, printhi = -1;

void printjob() {
    if (!printpage(printing, printlo, printhi)) failpage();
}

}   // namespace

bool printbehind() {
    if (!behindallowed()) return false;
    if (!behindfile(fileno(dv.outstream))) return false;
    printing = bm.bmapbuf;
    printlo = bm.drawlo;
    printhi = bm.drawhi;
    behindpage(printjob);
    return true;
}
