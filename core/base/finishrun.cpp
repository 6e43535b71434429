// Kept apart from cleanexit, which a fatal error reaches from inside the
// messages themselves: the closing line belongs only to a run that printed
// every page it could, never to a fatal end.
#include "core/base/finishrun.h"

#include "core/base/fontmiss.h"
#include "core/base/messages.h"
#include "core/base/offpage.h"
#include "core/base/picmiss.h"
#include "core/base/runend.h"
#include "core/base/runstate.h"

void finishrun() {
    if (run.runstatus == 0 && !run.cleaning) {
        if (anyoffpage()) closingmsg(offpageline());
        if (nmissing() > 0) closingmsg(missingline());
        if (npictures() > 0) closingmsg(pictureline());
    }
    cleanexit();
}
