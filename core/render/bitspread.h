// Turning rows of page bitmap into print-head bytes a word at a time: the
// eight pixels of one byte of a row (bit 7 the leftmost) spread over eight
// bytes, one per column, so that a column's pins can be gathered from several
// rows with one shift and OR per row instead of one test per pixel.
#pragma once
#include <cstdint>

struct spreadtable {
    uint64_t lane[256];   // byte i of lane[v] is 1 when bit 7 - i of v is set
};

constexpr spreadtable makespread() {
    spreadtable t{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < 8; ++i)
            if (v & (0x80 >> i)) t.lane[v] |= uint64_t(1) << (8 * i);
    return t;
}

inline constexpr spreadtable spread = makespread();

// Byte i of a gathered lane word, for column i of the eight.
inline uint8_t laneof(uint64_t lanes, int i) { return uint8_t(lanes >> (8 * i)); }
