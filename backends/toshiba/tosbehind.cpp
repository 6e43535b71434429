#include "backends/toshiba/tosbehind.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "backends/toshiba/membitmap.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"

namespace {

bool behind = false;   // a page was handed over and not yet waited for
bool full = false;     // its write found the disk full
bool drawnthen[TSHROWS];
// The drawing has turned to the other page: the printing, which has just
// read this one, clears it for the page after next, whose clear then finds
// it blank (mb.otherdrawn holds its marks until then).
std::atomic<bool> released{false};
uint32_t* printing = nullptr;

void printjob() {
    pv = pageview{printing, drawnthen};
    full = !printpage();
    pv = pageview{};
    if (released.load(std::memory_order_acquire)) clearrows(printing, mb.otherdrawn);
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || !behindfile(fileno(dv.outstream))) return false;
    printing = mb.page;
    std::memcpy(drawnthen, mb.drawn, sizeof drawnthen);
    released.store(false, std::memory_order_relaxed);
    behind = true;
    behindrun(printjob);
    return true;
}

bool pagebehind() { return behind; }

void releasepage() { released.store(true, std::memory_order_release); }

void droppage() {
    behindwait();
    behind = false;
}

void settlepage() {
    if (!behind) return;
    droppage();
    if (full) {
        full = false;
        diskfull();
    }
}
