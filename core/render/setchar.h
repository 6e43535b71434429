// Characters, rules and font selection.
#pragma once
#include <cstdint>

bool setchar(uint32_t code, bool advance);   // false: the current font is virtual, not drawn
void dorule(int32_t a, int32_t b, bool advance);
int16_t rulesize(int32_t d, double f);
bool setfntnm(int32_t k);   // false: no font of the DVI file has number k
void skipfdef(int32_t k);
