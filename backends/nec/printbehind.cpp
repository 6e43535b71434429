#include "backends/nec/printbehind.h"

#include <cstring>

#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/behind.h"
#include "core/base/inflight.h"

namespace {

// The page in flight and its rows drawn. Once the drawing has turned to the other page, the printing clears this
// one for the page after next, whose clear then finds it blank (nb.otherdrawn
// holds its marks till then).
uint32_t* printing = nullptr;
bool printdrawn[NROWS];

void printjob() {
    printpage(printing, printdrawn);
    prtflush();
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || nb.page == nullptr || nb.prtfailed || !nb.prtisfile) return false;
    printing = nb.page;
    std::memcpy(printdrawn, nb.rowdrawn, sizeof printdrawn);
    behindpage(printjob);
    return true;
}
