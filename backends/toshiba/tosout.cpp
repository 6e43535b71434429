// Writes to the output file are not checked one by one: the first failure of
// a page is kept, and prtbmap decides at the end of the page what it means.
// The stream is made of many short pieces (a command head, a band, a line
// end): they are gathered here, a whole page as a rule, and written in one
// piece when prtbmap hands them over before it flushes the page.
#include "backends/toshiba/tosout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/dvistate.h"

namespace toshiba {

tosstate tos;

// Straight to the file, past the stream's buffer, which is empty then:
// every byte of the stream comes through here. What the file does not take
// goes through the stream after all, which meets the same failure and keeps
// it for prtbmap's flush and for the close, as a write of its own would.
static void tosfile(const uint8_t* bytes, size_t n) {
    int fd = std::fflush(dv.outstream) == 0 ? fileno(dv.outstream) : -1;
    while (fd >= 0 && n > 0) {
        ssize_t k = write(fd, bytes, n);
        if (k <= 0) break;
        bytes += k;
        n -= size_t(k);
    }
    if (n > 0 && std::fwrite(bytes, 1, n, dv.outstream) != n && tos.outerrno == 0)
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
        tosfile(static_cast<const uint8_t*>(bytes), n);
        return;
    }
    std::memcpy(tosroom(n), bytes, n);
    tos.used += n;
}

}   // namespace toshiba
