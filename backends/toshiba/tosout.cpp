// Writes to the output file are not checked one by one: the first failure of
// a page is kept, and prtbmap decides at the end of the page what it means.
// The stream is made of many short pieces (a command head, a band, a line
// end): they are gathered here and handed to the file in large blocks, and
// prtbmap hands over the rest before it flushes the page.
#include "backends/toshiba/tosout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/dvistate.h"

tosstate tos;

static void tosfile(const void* bytes, size_t n) {
    if (std::fwrite(bytes, 1, n, dv.outstream) != n && tos.outerrno == 0)
        tos.outerrno = errno != 0 ? errno : EIO;
}

void tosflush() {
    if (tos.used > 0) tosfile(tos.buf, tos.used);
    tos.used = 0;
}

uint8_t* tosroom(size_t n) {
    if (TOSBUF - tos.used < n) tosflush();
    return tos.buf + tos.used;
}

void tosput(const void* bytes, size_t n) {
    if (n > TOSBUF) {
        tosflush();
        tosfile(bytes, n);
        return;
    }
    std::memcpy(tosroom(n), bytes, n);
    tos.used += n;
}
