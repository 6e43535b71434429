// Each record states its own starting values (default member initialisers),
// so a reset is one assignment per record.
#include "core/front/resetstate.h"

#include <string>
#include <utility>

#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "core/fonts/subfile.h"
#include "core/render/pagestate.h"

void resetstate() {
    std::string name = std::move(run.pgmname);
    run = runstate{};
    run.pgmname = std::move(name);
    sw = switches{};
    lg = logstate{};
    dv = dvistate{};
    ft = fontstate{};
    sl = slotstate{};
    sb = substate{};
    rs = rasterstate{};
    pg = pagestate{};
}
