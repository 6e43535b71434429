// The state of the whole run.
#include "core/base/runstate.h"

runstate run;
