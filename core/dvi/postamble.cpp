// Not yet built.
#include <cstdlib>
#include "core/dvi/postamble.h"
void findpost() { std::abort(); }
void readpost() { std::abort(); }
void getfntdf() { std::abort(); }
void getpgtab(int32_t) { std::abort(); }
