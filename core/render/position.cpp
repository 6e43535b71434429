// Not yet built.
#include <cstdlib>
#include "core/render/position.h"
int16_t rounded(int32_t, double) { std::abort(); }
int16_t fixdrift(int16_t, int32_t, double) { std::abort(); }
void movehoriz(int32_t) { std::abort(); }
void movevert(int32_t) { std::abort(); }
