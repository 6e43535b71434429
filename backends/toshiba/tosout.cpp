// Writes to the output file are not checked one by one: the first failure of
// a page is kept, and prtbmap decides at the end of the page what it means.
#include "backends/toshiba/tosout.h"

#include <cerrno>
#include <cstdio>

#include "core/base/dvistate.h"

tosstate tos;

void tosput(const void* bytes, size_t n) {
    if (std::fwrite(bytes, 1, n, dv.outstream) != n && tos.outerrno == 0)
        tos.outerrno = errno != 0 ? errno : EIO;
}
