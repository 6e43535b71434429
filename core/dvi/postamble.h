// The postamble, its font definitions and the page table.
#pragma once
#include <cstdint>
#include <vector>

#include "core/fonts/fontentry.h"

void findpost();
void readpost();
void getfntdf();
std::vector<fontdef> postdefs();   // the postamble's font definitions, read ahead
void getpgtab(int32_t p);
