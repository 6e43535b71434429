// Not yet built.
#include <cstdlib>
#include "core/render/setchar.h"
void setchar(uint32_t, bool) { std::abort(); }
void dorule(int32_t, int32_t, bool) { std::abort(); }
int16_t rulesize(int32_t, double) { std::abort(); }
void setfntnm(int32_t) { std::abort(); }
void skipfdef(int32_t) { std::abort(); }
void special(const char*) { std::abort(); }
