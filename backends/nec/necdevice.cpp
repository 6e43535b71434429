// The run-level hooks of necdrv's back end, and its record: the page and the
// printer port are set up with the first DVI file and given up on every way
// out.
#include "backends/nec/necdevice.h"

#include <cstdlib>

#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/inflight.h"
#include "core/base/runend.h"
#include "core/base/sigclean.h"
#include "core/dvi/dviopen.h"
#include "core/render/pagebitmap.h"

// Glyphs are kept inside the page by the compositing itself; anything
// addressed outside it loses its ink rather than ending the run. Word 90 of
// a row takes the bits a glyph pushes past the right edge.
const backend necbackend = {{nec::NROWS, nec::ROWSTRIDE, nec::ROWW, false},
                            nec::devsetup,
                            nec::prtbmap,
                            nec::devend,
                            nec::devclean,
                            &nectable};

namespace nec {

void devsetup() {
    pagestore(necbackend.page);
    catchsigs();
    openprinter();
}

// The last page is printed before the document's files close.
void devend() {
    if (waitpage()) portrefused();
}

void devclean(int16_t status) {
    // The store goes first: a port that refuses the last bytes ends the run
    // through a fatal error that does not come back here. The port is then
    // drained while the log can still take that message; after a fatal
    // error (status 1) the run has failed already and refused bytes are
    // simply lost; status 2 (fonts missing) printed every page.
    waitpage();   // the page in flight printed; the run is ending anyway
    pagedrop();
    if (status != 1)
        prtflush();
    else
        prtdrain();
    closecorefiles();
    closeprinter(status != 1);
    endrun(status);
}

}   // namespace nec
