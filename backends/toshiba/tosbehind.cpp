#include "backends/toshiba/tosbehind.h"

#include <cstdio>
#include <cstring>

#include "backends/toshiba/membitmap.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/inflight.h"

namespace {

// The page in flight and its rows drawn; the drawing clears it again when
// it turns back to it, two pages on (mb.otherdrawn holds its marks till then).
uint32_t* printing = nullptr;
bool drawnthen[TSHROWS];

void printjob() {
    if (!printpage(printing, drawnthen)) failpage();
}

}   // namespace

bool printbehind() {
    if (!behindallowed() || !behindfile(fileno(dv.outstream))) return false;
    printing = mb.page;
    std::memcpy(drawnthen, mb.drawn, sizeof drawnthen);
    behindpage(printjob);
    return true;
}
