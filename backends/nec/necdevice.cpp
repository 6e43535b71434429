// The run-level hooks of necdrv's back end: the store and the printer port
// are set up with the first DVI file and given up on every way out.
#include <cstdlib>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/printerport.h"
#include "core/dvi/dviopen.h"
#include "core/render/backend.h"

void devsetup() {
    getbmap();
    openprinter();
}

void devend() {}

void devclean(int16_t status) {
    // The port is drained first, while the log can still take a message;
    // after a fatal error the run has failed already and the bytes are
    // simply lost if the port refuses them too.
    if (status == 0)
        prtflush();
    else
        prtdrain();
    closebmap();
    closecorefiles();
    closeprinter();
    std::exit(status);
}
