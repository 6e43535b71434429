// The postamble, its font definitions and the page table.
#pragma once
#include <cstdint>

void findpost();
void readpost();
void getfntdf();
void getpgtab(int32_t p);
