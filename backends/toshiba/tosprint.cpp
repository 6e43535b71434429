// Not yet built.
#include <cstdlib>
#include "core/render/backend.h"
void prtbmap() { std::abort(); }
