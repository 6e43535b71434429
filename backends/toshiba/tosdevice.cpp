// The document and run hooks of tshdrv, and its record: the page is set up
// with the first document and serves every later one.
#include "backends/toshiba/tosdevice.h"

#include <cstdio>

#include "backends/toshiba/tospage.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/dvi/dviopen.h"

// Glyphs are kept inside the page by the compositing itself; anything
// addressed outside it loses its ink rather than ending the run.
const backend tosbackend = {{toshiba::TSHROWS, toshiba::TSHWORDS, toshiba::TSHWORDS - 1, false},
                            toshiba::devsetup,
                            toshiba::prtbmap,
                            toshiba::devend,
                            toshiba::devclean,
                            &tshtable};

namespace toshiba {

void devsetup() {
    pagestore(tosbackend.page);
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The last page is printed before the document's files close.
void devend() {
    if (waitpage()) diskfull();
}

void devclean(int16_t status) {
    waitpage();   // the page in flight printed; the run is ending anyway
    closecorefiles();
    pagedrop();
    endrun(status);
}

}   // namespace toshiba
