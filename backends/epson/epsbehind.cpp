#include "backends/epson/epsbehind.h"

#include <cstdio>

#include "backends/epson/epsprint.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"

namespace epson {

namespace {

// The page in flight; the drawing clears it again when it turns back to it,
// two pages on.
pageview printing;

void printjob() {
    if (!printpage(printing)) failpage();
}

}   // namespace

bool printbehind() {
    if (!behindallowed()) return false;
    if (!behindfile(fileno(dv.outstream))) return false;
    printing = pagenow();
    behindpage(printjob);
    return true;
}

}   // namespace epson
