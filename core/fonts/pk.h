// PK (packed) font files: the directory of character packets read when the
// font is defined, and one character's run-length or bitmap raster decoded
// into the raster storage when it is first drawn.
#pragma once
#include <cstdint>

#include "core/fonts/fontread.h"

// The decoding state of one character, beside its reader: where it stands
// inside the byte being taken apart, and the run-length parameters.
struct pkstate {
    int dynf = 0;              // dyn_f: the high nybble of the flag byte
    int32_t repeatcount = 0;   // extra copies of the row being decoded
    uint8_t inbyte = 0;        // the byte being taken apart
    uint8_t bitnyb = 0;        // getbit's mask (0x80 .. 0x01), or getnyb's pending-nybble flag
};

int readpk(fontreader& rd);
int charpk(fontreader& rd, int c, rowstore store);
bool getbit(fontreader& rd, pkstate& ps);
int getnyb(fontreader& rd, pkstate& ps);
int32_t pknum(fontreader& rd, pkstate& ps);
void skpkspec(fontreader& rd);
