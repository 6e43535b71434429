#include "backends/toshiba/tosbehind.h"

#include <cstdio>

#include "backends/toshiba/tospage.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"

namespace toshiba {

namespace {

// The page in flight; the drawing clears it again when it turns back to it,
// two pages on.
pageview printing;

void printjob() {
    if (!printpage(printing)) failpage();
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || !behindfile(fileno(dv.outstream))) return false;
    printing = pagenow();
    behindpage(printjob);
    return true;
}

}   // namespace toshiba
