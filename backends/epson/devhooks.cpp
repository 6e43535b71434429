// The document and run hooks of epsdrv, and its record: the page is set up with the first
// document, with the operator's key and the signals that end the run, and
// given up on every way out of the run.
#include "backends/epson/devhooks.h"

#include <cstdio>

#include "backends/epson/epsprint.h"
#include "backends/epson/keypoll.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/sigclean.h"
#include "core/base/switchstate.h"
#include "core/dvi/dviopen.h"

// A glyph outside the page is a fault of the document that ends the run.
const backend epsbackend = {{epson::TOPROW + 1, epson::ROWWORDS, epson::ROWWORDS, true},
                            epson::devsetup,
                            epson::prtbmap,
                            epson::devend,
                            epson::devclean,
                            &epstable};

namespace epson {

namespace {
bool watching = false;   // the operator's key and the signals, from the first document on
}   // namespace

void devsetup() {
    pagestore(epsbackend.page);
    if (!watching) {
        sigalso(keyrestore);
        catchsigs();
        keysetup();
        watching = true;
    }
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
    pagedrop();
    keyrestore();
    endrun(status);
}

}   // namespace epson
