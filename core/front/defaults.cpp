// Not yet built.
#include <cstdlib>
#include "core/front/defaults.h"
bitmasks mask;
void setdefs() { std::abort(); }
void prusage(FILE*) { std::abort(); }
