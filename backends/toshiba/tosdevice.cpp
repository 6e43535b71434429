// The document and run hooks of tshdrv: the page is set up with the first
// document and serves every later one.
#include <cstdio>

#include "backends/toshiba/tospage.h"
#include "backends/toshiba/tosprint.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

void devsetup() {
    pagestore(devpage);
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
