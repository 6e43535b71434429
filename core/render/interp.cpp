// Not yet built.
#include <cstdlib>
#include "core/render/interp.h"
void prtpage(int32_t) { std::abort(); }
