// Not yet built.
#include <cstdlib>
#include "core/fonts/openfont.h"
slotstate sl;
void openfont(const char*) { std::abort(); }
void closefnt(FILE*) { std::abort(); }
void closefonts() { std::abort(); }
