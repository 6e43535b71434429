// Not yet built.
#include <cstdlib>
#include "core/render/pagestate.h"
pagestate pg;
