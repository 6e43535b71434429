// tshdrv's output file: every byte of the printer stream goes through tosput.
#pragma once
#include <cstddef>
#include <cstdint>

namespace toshiba {

constexpr size_t TOSBUF = 512 * 1024;   // bytes gathered before they go to the file: a page

struct tosstate {
    int outerrno = 0;   // errno of the first failed write of the page, 0 if none
    size_t used = 0;    // bytes waiting in buf
    uint8_t buf[TOSBUF];
};
extern tosstate tos;

// Writes n bytes to the output file; a failed write is noted in tos.outerrno
// for prtbmap to judge when the page is done.
void tosput(const void* bytes, size_t n);

// Room for n (at most TOSBUF) bytes at the end of what is gathered, to be
// filled in place and then counted by tosadd.
uint8_t* tosroom(size_t n);
inline void tosadd(size_t n) { tos.used += n; }

// Hands everything gathered to the output file, as tosput would have.
void tosflush();

}   // namespace toshiba
