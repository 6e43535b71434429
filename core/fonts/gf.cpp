// Not yet built.
#include <cstdlib>
#include "core/fonts/gf.h"
int readgf() { std::abort(); }
int chargf(int, void (*)(int, int)) { std::abort(); }
void skgfspec() { std::abort(); }
