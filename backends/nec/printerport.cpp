// The printer's status is not examined, but a write that fails is never
// ignored: a full disk or a vanished device must not look like a printed page.
#include "backends/nec/printerport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "backends/nec/necstate.h"
#include "core/base/behind.h"
#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/replace.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/front/runfiles.h"

namespace nec {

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
// go over a DVI file or the substitution file, or mix with the log's
// messages. A regular file is looked at through a handle of its own before
// a stream is set up to replace it (checkport).
void refuseclash(int fd) {
    struct stat port;
    if (fstat(fd, &port) != 0) return;
    std::string what = runfileof(port, fd, false);
    if (what.empty() && S_ISREG(port.st_mode)) what = inputformat(fd);
    if (what.empty()) return;
    if (fd != STDOUT_FILENO) close(fd);
    nb.prtfd = -1;
    fatalerr(strfmt("devsetup():  Printer port [%s] is %s", nb.prtname.c_str(), what.c_str()));
}

// The log comes later, with the first message: a port of its name, not
// there yet, would take its place at the end.
void refuselog(const std::string& name) {
    char a[PATH_MAX], b[PATH_MAX];
    auto folder = [](const std::string& n) {
        size_t cut = n.rfind('/');
        return cut == std::string::npos ? std::string(".") : n.substr(0, cut + 1);
    };
    auto base = [](const std::string& n) { return n.substr(n.rfind('/') + 1); };
    std::string port = osname(name), log = osname(lg.logpath);
    if (!sw.logging || lg.logpath.empty() || base(port) != base(log)) return;
    if (realpath(folder(port).c_str(), a) == nullptr || realpath(folder(log).c_str(), b) == nullptr)
        return;
    if (std::strcmp(a, b) == 0)
        fatalerr(strfmt("devsetup():  Printer port [%s] is the log file [%s]", nb.prtname.c_str(),
                        lg.logpath.c_str()));
}

// What the file holds otherwise is for replopen to judge.
void checkport(const std::string& name) {
    int fd = openhandle(name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return refuselog(name);
    struct stat st;
    std::string what = fstat(fd, &st) == 0 ? runfileof(st, fd, false) : std::string();
    close(fd);
    if (!what.empty())
        fatalerr(strfmt("devsetup():  Printer port [%s] is %s", nb.prtname.c_str(), what.c_str()));
}

// The port that NECPRINTER names, through replace.h.
void openreplaced(const std::string& name) {
    struct stat st;
    if (lstat(osname(name).c_str(), &st) != 0)
        refuselog(name);
    else if (S_ISREG(st.st_mode))
        checkport(name);
    replfile port;
    std::string why;
    replopened got = replopen(name, std::string(bc.streamhead, size_t(bc.headlen)), port, why);
    tracopen(got == replopened::ok, name, "wb");
    if (got == replopened::refused)
        fatalerr(
            strfmt("devsetup():  Printer port [%s] is %s, not a necdrv printer stream: not "
                   "written over",
                   name.c_str(), why.c_str()));
    if (got != replopened::ok)
        fatalerr(
            strfmt("devsetup():  Cannot open printer port [%s]--%s", name.c_str(), why.c_str()));
    nb.prtfd = port.fd;
    nb.prtslot = port.slot;
}

}   // namespace

void openprinter() {
    if (nb.prtopen) return;
    const char* env = std::getenv("NECPRINTER");
    nb.prtname = env != nullptr ? env : "/dev/lp0";
    nb.prtstdout = nb.prtname == "-";
    nb.prtslot = -1;
    if (nb.prtstdout) {
        nb.prtfd = STDOUT_FILENO;
        stdouttaken();
    } else if (env == nullptr) {
        // The first parallel port is never created: where there is none, a
        // run with enough rights must not leave a plain file in its place.
        nb.prtfd = openhandle(nb.prtname, O_WRONLY | O_CLOEXEC, 0);
        int err = errno;
        tracopen(nb.prtfd >= 0, nb.prtname, "wb");
        if (nb.prtfd < 0)
            fatalerr(strfmt("devsetup():  Cannot open printer port [%s]--%s", nb.prtname.c_str(),
                            std::strerror(err)));
    } else {
        openreplaced(nb.prtname);
    }
    refuseclash(nb.prtfd);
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

void prtpageend() {
    prtflush();
    if (!nb.prtfailed) replpage(nb.prtslot);
}

void closeprinter(bool complete) {
    if (!nb.prtopen) return;
    bool drained = prtdrain();
    unguardwrite(nb.prtfd);
    if (!nb.prtstdout && nb.prtfd >= 0) close(nb.prtfd);
    replclose(nb.prtslot, complete && drained);
    nb.prtfd = -1;
    nb.prtslot = -1;
    nb.prtopen = false;
}

}   // namespace nec
