// Characters of virtual fonts: each one's packet drawn at the reference
// point, then the escapement of its width.
#pragma once
#include <cstdint>

void setvchar(int c, bool advance);
int vfdepth();   // how many virtual characters are being drawn inside each other
