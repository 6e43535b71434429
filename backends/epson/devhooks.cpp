// The document and run hooks of epsdrv: the store is set up with the first
// document and given up, with its file, on every way out of the run.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "backends/epson/bitmapfile.h"
#include "backends/epson/epsprint.h"
#include "backends/epson/keypoll.h"
#include "core/base/fileopen.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/sigclean.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/front/tempfile.h"

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

// The last page is printed before the document's files close.
void devend() {
    if (waitpage()) diskfull();
}

// Only a regular file is removed: a name that points at a device may be used
// as the store, but the device itself must survive the run. The signals wait
// meanwhile, so that one arriving halfway cannot leave the file behind.
static void dropbmap() {
    if (bm.bmapfd < 0) return;
    holdsigs();
    unguardwrite(bm.bmapfd);
    bm.temp.removable = bm.removable;
    droptemp(bm.temp);
    bm.bmapfd = -1;
    sigtemp(nullptr);
    letsigs();
}

void devclean(int16_t status) {
    waitpage();   // the page in flight printed; the run is ending anyway
    flushpage();
    closecorefiles();
    dropbmap();
    delete[] bm.bmapbuf;
    bm.bmapbuf = nullptr;
    delete[] bm.otherbuf;
    bm.otherbuf = nullptr;
    keyrestore();
    endrun(status);
}
