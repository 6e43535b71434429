// The printer's status is not examined, but a write that fails is never
// ignored: a full disk or a vanished device must not look like a printed page.
#include "backends/nec/printerport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "backends/nec/necstate.h"
#include "core/base/behind.h"
#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/overwrite.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/front/runfiles.h"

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

// The sink must not be a file that the run itself needs: the stream would
// overwrite a DVI file or the substitution file, or be cut up by the log's
// messages.
void refuseclash(int fd) {
    struct stat port;
    if (fstat(fd, &port) != 0) return;
    std::string what = runfileof(port, fd, false);
    if (what.empty() && logtocome(fd)) what = "the log file [" + lg.logpath + "]";
    if (what.empty() && S_ISREG(port.st_mode)) what = inputformat(fd);
    if (what.empty()) return;
    if (!nb.prtstdout) close(fd);
    nb.prtfd = -1;
    fatalerr(strfmt("devsetup():  Printer port [%s] is %s", nb.prtname.c_str(), what.c_str()));
}

// A regular file named by NECPRINTER ends up holding this run's stream
// alone: it is written over from its start, once it is known not to be a
// file of the run, and cut at the end of what was written.
void overport(int fd) {
    if (!keepover(fd)) {
        close(fd);
        nb.prtfd = -1;
        fatalerr(strfmt("devsetup():  Cannot open printer port [%s]", nb.prtname.c_str()));
    }
}

// A FIFO is a port too, but its open waits for a reader: it is tried
// without waiting every tenth of a second, for at most PORTWAIT seconds.
int openfifo(const std::string& name) {
    for (int tries = 0;; ++tries) {
        int fd = openhandle(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd >= 0) {
            int flags = fcntl(fd, F_GETFL);
            if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
            close(fd);
            return -1;
        }
        if (errno != ENXIO) return -1;
        if (tries >= PORTWAIT * 10) {
            fatalerr(
                strfmt("devsetup():  Cannot open printer port [%s]--no reader came in %d seconds",
                       name.c_str(), PORTWAIT));
        }
        struct timespec tenth = {0, 100000000};
        nanosleep(&tenth, nullptr);
    }
}

// A file named by NECPRINTER is opened for reading too, where it allows it,
// so that what it holds can be looked at before it is emptied.
int openport(const std::string& name, bool named) {
    struct stat st;
    if (stat(osname(name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) return openfifo(name);
    if (!named) return openhandle(name, O_WRONLY | O_CLOEXEC, 0);
    int fd = openhandle(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : openhandle(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

}   // namespace

void openprinter() {
    if (nb.prtopen) return;
    const char* env = std::getenv("NECPRINTER");
    nb.prtname = env != nullptr ? env : "/dev/lp0";
    nb.prtstdout = nb.prtname == "-";
    if (nb.prtstdout) {
        nb.prtfd = STDOUT_FILENO;
        stdouttaken();
    } else {
        // The first parallel port is never created: where there is none, a
        // run with enough rights must not leave a plain file in its place.
        nb.prtfd = openport(nb.prtname, env != nullptr);
        tracopen(nb.prtfd >= 0, nb.prtname, "wb");
        if (nb.prtfd < 0)
            fatalerr(strfmt("devsetup():  Cannot open printer port [%s]", nb.prtname.c_str()));
    }
    refuseclash(nb.prtfd);
    if (!nb.prtstdout && env != nullptr) overport(nb.prtfd);
    guardwrite(nb.prtfd, "the printer port [" + nb.prtname + "]");
    nb.prtisfile = behindfile(nb.prtfd);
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

void portrefused() {
    fatalerr(strfmt("prtbmap():  Cannot write to printer port [%s]", nb.prtname.c_str()));
}

// A page printed behind the drawing cannot end the run itself: its job
// fails, and the main thread tells it once it has waited for the page.
void prtflush() {
    bool wasok = !nb.prtfailed;
    if (prtdrain() || !wasok) return;
    if (pageinflight()) return failpage();
    portrefused();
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

unsigned char* prtroom(size_t n) {
    if (sizeof nb.prtbuf - nb.prtlen < n) prtflush();
    return nb.prtbuf + nb.prtlen;
}

void prtadvance(size_t k) { nb.prtlen += k; }

void closeprinter() {
    if (!nb.prtopen) return;
    prtdrain();
    cutover(nb.prtfd);
    unguardwrite(nb.prtfd);
    if (!nb.prtstdout && nb.prtfd >= 0) close(nb.prtfd);
    nb.prtfd = -1;
    nb.prtopen = false;
}
