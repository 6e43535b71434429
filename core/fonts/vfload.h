// Virtual fonts in the font table: a font that has a VF file is virtual;
// its packets are read once, when it is defined, and its local fonts become
// entries of the font table, looked for when a packet first selects them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct font_entry;

// Whether f has a VF file. If it has, f is virtual and its local fonts are
// in the table; a damaged file is reported (with its byte offset) and f is
// left with zero size characters. False when no VF file exists for f.
bool vfload(font_entry* f);

// A local font's design size, given in 2^-20 pt, in DVI units of the file.
int32_t vfdesign(int32_t d);

// What is left of the stream fp, to its end: a VF file is parsed whole.
std::vector<uint8_t> readall(FILE* fp);
