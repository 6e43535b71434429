// tshdrv's output file: every byte of the printer stream goes through tosput.
#pragma once
#include <cstddef>

struct tosstate {
    int outerrno = 0;   // errno of the first failed write of the page, 0 if none
};
extern tosstate tos;

// Writes n bytes to the output file; a failed write is noted in tos.outerrno
// for prtbmap to judge when the page is done.
void tosput(const void* bytes, size_t n);
