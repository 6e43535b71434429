// The printer's status is not examined, but a write that fails is never
// ignored: a full disk or a vanished device must not look like a printed page.
#include "backends/nec/printerport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "backends/nec/necstate.h"
#include "core/front/fileopen.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"

namespace {

bool writeall(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

}  // namespace

void openprinter() {
    if (nb.prtopen) return;
    const char* env = std::getenv("NECPRINTER");
    nb.prtname = env != nullptr ? env : "/dev/lp0";
    nb.prtstdout = nb.prtname == "-";
    if (nb.prtstdout) {
        nb.prtfd = STDOUT_FILENO;
    } else {
        // The first parallel port is never created: where there is none, a
        // run with enough rights must not leave a plain file in its place.
        int create = env != nullptr ? O_CREAT | O_TRUNC : 0;
        nb.prtfd = openhandle(nb.prtname, O_WRONLY | create, 0666);
        tracopen(nb.prtfd >= 0, nb.prtname, "wb");
        if (nb.prtfd < 0)
            fatalerr(strfmt("devsetup():  Cannot open printer port [%s]", nb.prtname.c_str()));
    }
    // A reader that goes away (a closed pipe) becomes a write error with
    // its message and the clean-up, not a silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    nb.prtopen = true;
    nb.prtfailed = false;
    nb.prtlen = 0;
}

bool prtdrain() {
    if (nb.prtfailed || nb.prtfd < 0) {
        nb.prtlen = 0;
        return !nb.prtfailed;
    }
    bool ok = writeall(nb.prtfd, nb.prtbuf, nb.prtlen);
    nb.prtlen = 0;
    if (!ok) nb.prtfailed = true;
    return ok;
}

void prtflush() {
    bool wasok = !nb.prtfailed;
    if (!prtdrain() && wasok)
        fatalerr(strfmt("prtbmap():  Cannot write to printer port [%s]", nb.prtname.c_str()));
}

void prtbyte(int b) {
    if (nb.prtlen == sizeof nb.prtbuf) prtflush();
    nb.prtbuf[nb.prtlen++] = static_cast<unsigned char>(b);
}

void prtbytes(const unsigned char* p, size_t n) {
    while (n > 0) {
        if (nb.prtlen == sizeof nb.prtbuf) prtflush();
        size_t k = sizeof nb.prtbuf - nb.prtlen;
        if (k > n) k = n;
        std::memcpy(nb.prtbuf + nb.prtlen, p, k);
        nb.prtlen += k;
        p += k;
        n -= k;
    }
}

void closeprinter() {
    if (!nb.prtopen) return;
    prtdrain();
    if (!nb.prtstdout && nb.prtfd >= 0) close(nb.prtfd);
    nb.prtfd = -1;
    nb.prtopen = false;
}
