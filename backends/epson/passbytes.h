// One pass of the print head as graphics bytes: eight bitmap rows, one per
// pin, turned into 1920 column bytes (bit 7 the top pin) eight columns at a
// time, by a transpose of each 8 x 8 block of bits in 64-bit arithmetic.
#pragma once
#include <cstdint>
#include <vector>

namespace epson {

constexpr int PASSCOLS = 1920;   // graphics bytes of one pass

// rows[q] is the row of pin q (q = 0 the top pin), 60 words in host order.
// Returns the count n up to the last byte with ink (0: the pass is blank)
// and writes bytes 0 to n - 1 to out; after those it writes nothing but
// zeros (the rest of a group of words it turned). Blank words cost one test
// each and are written only when ink follows them.
int passbytes(const uint32_t* const rows[8], uint8_t* out);

// The same bytes from word arithmetic alone: the form every build has, and
// the check of the others.
int passbytes64(const uint32_t* const rows[8], uint8_t* out);

// Every form this machine runs, the fastest (the one passbytes uses) first.
struct passform {
    const char* name;
    int (*bytes)(const uint32_t* const rows[8], uint8_t* out);
};
std::vector<passform> passforms();

// The 8 x 8 transpose: byte q of x holds row q (bit 7 the leftmost
// column); byte i of the result holds column i (bit 7 the row of byte 0).
inline uint64_t flipblock(uint64_t x) {
    uint64_t t = x ^ (x << 36);
    x ^= 0xf0f0f0f00f0f0f0full & (t ^ (x >> 36));
    t = 0xcccc0000cccc0000ull & (x ^ (x << 18));
    x ^= t ^ (t >> 18);
    t = 0xaa00aa00aa00aa00ull & (x ^ (x << 9));
    return x ^ t ^ (t >> 9);
}

}   // namespace epson
