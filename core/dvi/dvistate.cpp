// Not yet built.
#include <cstdlib>
#include "core/dvi/dvistate.h"
dvistate dv;
