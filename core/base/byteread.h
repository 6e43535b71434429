// Big-endian reading primitives of DVI and font files. A read at end of file
// ORs -1 into the value, so every primitive that meets it returns all ones.
#pragma once
#include <cstdint>
#include <cstdio>

uint32_t getuint(FILE* stream, int n);
int32_t getsint(FILE* stream, int n);
void readstr(FILE* stream, char* buffer, int n);
