// Each record states its own starting values (default member initialisers),
// and each layer resets the records it owns; the switches are the front's.
#include "core/front/resetstate.h"

#include "core/base/dvistate.h"
#include "core/base/fontmiss.h"
#include "core/base/logfile.h"
#include "core/base/offpage.h"
#include "core/base/picmiss.h"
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
    // What the run could not find or draw is the run's alone: a second run
    // in one process (the fuzz targets, the suites) starts with none.
    clearmissing();
    clearpictures();
    resetgfx();
}
