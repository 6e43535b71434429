// Each record states its own starting values (default member initialisers),
// and each layer resets the records it owns; the switches are the front's.
#include "core/front/resetstate.h"

#include "core/base/dvistate.h"
#include "core/base/logfile.h"
#include "core/base/offpage.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "core/fonts/subfile.h"
#include "core/render/pagegfx.h"
#include "core/render/pagestate.h"

void resetstate() {
    resetrun();
    sw = switches{};
    resetlog();
    resetdv();
    clearfonts();
    resetslots();
    resetsubs();
    clearrasters();
    resetpg();
    clearoffpage();
    resetgfx();
}
