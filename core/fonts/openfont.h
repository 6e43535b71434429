// The open font-file slots.
#pragma once
#include <cstdint>
#include <cstdio>

struct fontslot {
    FILE* stream;
    int16_t usecount;
};

struct slotstate {
    fontslot fontfiles[16];   // slots 1 to maxopen (index 0 unused)
    int16_t nopen;
};
extern slotstate sl;

void openfont(const char* fontname);
void closefnt(FILE* stream);
void closefonts();            // dviterm: every slot closed and emptied
