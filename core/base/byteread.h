// Big-endian reading primitives of DVI and font files. A read at end of file
// ORs -1 into the value, so every primitive that meets it returns all ones.
#pragma once
#include <cstdint>
#include <cstdio>

uint32_t getuint(FILE* stream, int n);
int32_t getsint(FILE* stream, int n);
void readstr(FILE* stream, char* buffer, int n);

// DVI and GF files end in padding bytes 223 (TeX writes four to seven, a
// damaged file may hold millions). Going backwards from pos, the position of
// the first byte that is not padding, with that byte in *b; -1 when only
// padding lies before pos or the file cannot be read there. The padding is
// read a block at a time; the stream's position is left anywhere.
int64_t beforepadding(FILE* stream, int64_t pos, int* b);
