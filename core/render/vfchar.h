// Characters of virtual fonts: each one's packet drawn at the reference
// point, then the escapement of its width.
#pragma once
#include <cstdint>

enum class met : uint8_t;

// Character c of the current font, a virtual one.
met setvchar(int c, bool advance);
