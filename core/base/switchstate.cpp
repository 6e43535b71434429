// The switch settings of the run.
#include "core/base/switchstate.h"

switches sw;
