// PK (packed) font files: the directory of character packets read when the
// font is defined, and one character's run-length or bitmap raster decoded
// into the raster storage when it is first drawn.
#pragma once
#include <cstdint>

// The decoding state of one character.
struct pkstate {
    int dynf = 0;              // dyn_f: the high nybble of the flag byte
    int32_t repeatcount = 0;   // extra copies of the row being decoded
    uint8_t inbyte = 0;        // the byte being taken apart
    uint8_t bitnyb = 0;        // getbit's mask (0x80 .. 0x01), or getnyb's pending-nybble flag
};
extern pkstate pks;

int readpk();
int charpk(int c, void (*store)(int c, int r));
bool getbit();
int getnyb();
int32_t pknum();
void skpkspec();
