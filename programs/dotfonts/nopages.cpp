// dotfonts prints no page: its back end has no page and ends the run as
// every back end does, through closecorefiles and endrun.
#include "programs/dotfonts/nopages.h"

#include <cstdint>

#include "core/base/runend.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

namespace {
void devsetup() {}
void prtbmap() {}
void devend() {}
void devclean(int16_t status) {
    closecorefiles();
    endrun(status);
}
}   // namespace

// The table is bound on its own, once --for has named the program.
const backend nobackend = {{0, 0, 0, false}, devsetup, prtbmap, devend, devclean, nullptr};
