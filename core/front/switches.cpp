// Not yet built.
#include <cstdlib>
#include "core/front/switches.h"
switches sw;
void option(const char*) { std::abort(); }
double inch(const char*) { std::abort(); }
int casecmp(const char*, const char*) { std::abort(); }
