// The end of the run, reached from anywhere: the back end's devclean is the
// one place that knows what the run holds, and it ends through endrun.
#include "core/base/runend.h"

#include <unistd.h>

#include <cstdlib>

#include "core/base/fontmiss.h"
#include "core/base/logfile.h"
#include "core/base/offpage.h"
#include "core/base/picmiss.h"
#include "core/base/replace.h"
#include "core/base/runstate.h"
#include "core/base/sigclean.h"
#include "core/device/backend.h"

exitfn exithook = std::exit;

void endrun(int status) {
    exithook(status);
    std::abort();   // a hook that returns would leave the run without an end
}

namespace {
[[noreturn]] void childexit(int status) { _exit(status == 0 ? 1 : status); }
}   // namespace

void childend() {
    childsigs();
    replforget();
    run.cleaning = true;   // a fatal error goes straight to endrun
    exithook = childexit;
}

void cleanexit() {
    // A fatal error met while the run is already being cleaned up must not
    // start the clean-up again.
    if (run.cleaning) endrun(run.runstatus ? 1 : 0);
    run.cleaning = true;
    // Status 2: every page was printed, but some font could be neither
    // found nor made, some ink fell off the page, or some picture could
    // not be drawn (finishrun has said which); 1 stays the fatal error.
    int16_t status = run.runstatus;
    if (status == 0 && (nmissing() > 0 || run.pageslost || anyoffpage() || npictures() > 0))
        status = 2;
    replaylog();
    dev().clean(status);
    std::abort();   // a back end's clean-up ends the run through endrun
}
