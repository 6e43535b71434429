// Not yet built.
#include <cstdlib>
#include "core/fonts/pxl.h"
int readpxl() { std::abort(); }
int charpxl(int, void (*)(int, int)) { std::abort(); }
