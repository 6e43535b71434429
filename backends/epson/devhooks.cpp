// The document and run hooks of epsdrv: the store is set up with the first
// document and given up on every way out of the run.
#include <cstdio>

#include "backends/epson/epsbitmap.h"
#include "backends/epson/epsprint.h"
#include "backends/epson/keypoll.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The last page is printed before the document's files close.
void devend() {
    if (waitpage()) diskfull();
}

void devclean(int16_t status) {
    waitpage();   // the page in flight printed; the run is ending anyway
    flushpage();
    closecorefiles();
    dropbmap();
    keyrestore();
    endrun(status);
}
