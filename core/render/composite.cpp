// Not yet built.
#include <cstdlib>
#include "core/render/composite.h"
void dispchar(uint8_t) { std::abort(); }
void rulefill(int16_t, int16_t, int16_t, int16_t) { std::abort(); }
