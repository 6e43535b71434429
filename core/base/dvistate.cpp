// The per-document state of the DVI file being processed.
#include "core/base/dvistate.h"

dvistate dv;

void resetdv() { dv = dvistate{}; }
