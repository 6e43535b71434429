// The DVI page interpreter.
#pragma once
#include <cstdint>

void prtpage(int32_t bop);
