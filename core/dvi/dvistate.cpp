// The per-document state of the DVI file being processed.
#include "core/dvi/dvistate.h"

dvistate dv;
