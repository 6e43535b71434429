// Not yet built.
#include <cstdlib>
#include "core/fonts/fontentry.h"
fontstate ft;
void readfont(int32_t) { std::abort(); }
int32_t fontmagof(int32_t, int32_t) { std::abort(); }
void releasefonts() { std::abort(); }
