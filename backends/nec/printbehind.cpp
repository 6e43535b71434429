#include "backends/nec/printbehind.h"

#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/behind.h"
#include "core/base/inflight.h"

namespace nec {

namespace {

// The page in flight; the drawing clears it again when it turns back to it,
// two pages on.
pageview printing;

void printjob() {
    printpage(printing);
    prtpageend();
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || pb.rows == nullptr || nb.prtfailed || !nb.prtisfile) return false;
    printing = pagenow();
    behindpage(printjob);
    return true;
}

}   // namespace nec
