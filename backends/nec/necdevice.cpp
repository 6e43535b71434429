// The run-level hooks of necdrv's back end: the store and the printer port
// are set up with the first DVI file and given up on every way out.
#include <cstdlib>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/dvi/dviopen.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"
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
    if (nb.prtopen && !nb.prtfailed && !prtdrain() && status == 0)
        fatalerr(strfmt("prtbmap():  Cannot write to printer port [%s]", nb.prtname.c_str()));
    closebmap();
    closecorefiles();
    closeprinter();
    std::exit(status);
}
