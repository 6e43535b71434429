#include "backends/nec/printbehind.h"

#include <atomic>
#include <cstring>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/behind.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"

namespace {

// The page the second thread prints, and which of its rows were drawn:
// the page stays as it is until the next clear, which turns to the other.
uint32_t* printing = nullptr;
bool printdrawn[NROWS];
// The drawing has turned to the other page: the printing, which has just
// read this one, clears it for the page after next, whose clear then finds
// it blank (nb.otherdrawn holds its marks until then).
std::atomic<bool> released{false};

void printjob() {
    printpage(printing, printdrawn);
    prtflush();
    if (released.load(std::memory_order_acquire)) clearrows(printing, nb.otherdrawn);
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || nb.page == nullptr || nb.prtfailed || !nb.prtisfile) return false;
    printing = nb.page;
    std::memcpy(printdrawn, nb.rowdrawn, sizeof printdrawn);
    released.store(false, std::memory_order_relaxed);
    nb.behind = true;
    behindrun(printjob);
    return true;
}

void releasepage() { released.store(true, std::memory_order_release); }

void droppage() {
    behindwait();
    nb.behind = false;
}

void settlepage() {
    if (!nb.behind) return;
    droppage();
    if (!nb.refused) return;
    nb.refused = false;
    fatalerr(strfmt("prtbmap():  Cannot write to printer port [%s]", nb.prtname.c_str()));
}
