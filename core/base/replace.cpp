#include "core/base/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/filekind.h"
#include "core/base/fileopen.h"
#include "core/base/sigclean.h"

namespace {

constexpr size_t NAMEROOM = 4096;

// One stream being written. Its names are kept as the system takes them, so
// that a signal handler can put the file in place with nothing but calls
// that are safe there; fd is the record's own handle on the new file (a
// duplicate of the caller's, sharing its offset), open until the end.
struct slotrec {
    volatile int fd = -1;   // -1: a free slot
    volatile bool direct = false;
    volatile bool unnamed = false;   // O_TMPFILE: linked in through procfd
    pid_t owner = 0;                 // a forked child never ends the parent's streams
    char target[NAMEROOM] = {};
    char temp[NAMEROOM] = {};   // the hidden name: the file itself, or the unnamed file's link
    char procfd[32] = {};
    std::atomic<long long> whole{0};
    std::atomic<bool> haspage{false};
};
slotrec slots[4];
static_assert(std::atomic<long long>::is_always_lock_free, "read inside a signal handler");

// Everything below down to finish may run inside a signal handler.
bool place(slotrec& s) {
    if (!s.unnamed) return rename(s.temp, s.target) == 0;
    if (linkat(AT_FDCWD, s.procfd, AT_FDCWD, s.target, AT_SYMLINK_FOLLOW) == 0) return true;
    // The name is taken (the earlier output, or a run at once): the file goes
    // in under the hidden name and over the earlier one by rename.
    size_t last = std::strlen(s.temp) - 1;
    for (int k = 0; errno == EEXIST && k < 26; ++k) {
        if (linkat(AT_FDCWD, s.procfd, AT_FDCWD, s.temp, AT_SYMLINK_FOLLOW) == 0) {
            if (rename(s.temp, s.target) == 0) return true;
            int err = errno;
            unlink(s.temp);
            errno = err;
            return false;
        }
        s.temp[last] = char('a' + k);
    }
    return false;
}

bool finish(slotrec& s, bool complete) {
    int fd = s.fd;
    if (fd < 0 || s.owner != getpid()) return true;
    bool ok = true;
    if (!s.direct) {
        bool keep = complete || s.haspage.load();
        if (keep && !complete) ftruncate(fd, off_t(s.whole.load()));
        ok = keep && place(s);
        int err = errno;
        if (!ok && !s.unnamed) unlink(s.temp);
        errno = err;
    }
    s.fd = -1;
    close(fd);
    return ok;
}

// At an ending signal, and at an exit that did not end a stream first:
// each stream left open keeps its whole pages.
void finishall() {
    for (slotrec& s : slots) finish(s, false);
}

void hook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    std::atexit(finishall);
    sigalso(finishall);
    watchsigs();
}

bool setname(char* dst, const std::string& name) {
    if (name.size() >= NAMEROOM) return false;
    std::memcpy(dst, name.c_str(), name.size() + 1);
    return true;
}

// An existing regular file is looked at before it is replaced: only an
// earlier stream of this program (or an empty file) may go.
bool ownstream(const std::string& path, const std::string& head, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("a file this run cannot read (") + std::strerror(errno) + ")";
        return false;
    }
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    if (n < 0) {
        why = std::string("a file this run cannot read (") + std::strerror(errno) + ")";
        return false;
    }
    std::string got(buf, size_t(n));
    size_t k = got.size() < head.size() ? got.size() : head.size();
    if (got.compare(0, k, head, 0, k) == 0) return true;
    why = filekind(got);
    return false;
}

// A FIFO's open waits for a reader: it is tried without waiting every
// tenth of a second for FIFOWAIT seconds.
int openfifo(const std::string& path, std::string& why) {
    struct timespec start, now, tenth = {0, 100000000};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            int flags = fcntl(fd, F_GETFL);
            if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
            why = std::strerror(errno);
            close(fd);
            return -1;
        }
        if (errno != ENXIO) {
            why = std::strerror(errno);
            return -1;
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        long long ns = (now.tv_sec - start.tv_sec) * 1000000000LL + (now.tv_nsec - start.tv_nsec);
        if (ns >= FIFOWAIT * 1000000000LL) {
            why = "no reader came in " + std::to_string(FIFOWAIT) + " seconds";
            return -1;
        }
        nanosleep(&tenth, nullptr);
    }
}

// The folder of path, as open(2) takes it.
std::string folderof(const std::string& path) {
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// The new file: unnamed where the file system allows it and /proc can link
// it in, else under a hidden unique name, with the mode a file created by
// open(2) would have.
int newfile(slotrec& s, const std::string& path) {
    std::string dir = folderof(path);
    std::string base = path.substr(path.rfind('/') + 1);
    std::string hidden =
        (dir == "." && path.find('/') == std::string::npos ? "" : dir + "/") + "." + base + ".";
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        std::snprintf(s.procfd, sizeof s.procfd, "/proc/self/fd/%d", fd);
        if (access(s.procfd, F_OK) == 0 && setname(s.temp, hidden + std::to_string(getpid()))) {
            s.unnamed = true;
            return fd;
        }
        close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
#endif
    std::string templ = hidden + "XXXXXX";
    if (!setname(s.temp, templ)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    fd = mkostemp(s.temp, O_CLOEXEC);
    if (fd < 0) return -1;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    s.unnamed = false;
    return fd;
}

slotrec* freeslot() {
    for (slotrec& s : slots)
        if (s.fd < 0) return &s;
    return nullptr;
}

int direct(const std::string& path, const struct stat& st, std::string& why) {
    if (path == "-") return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (S_ISFIFO(st.st_mode)) return openfifo(path, why);
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

}   // namespace

replopened replopen(const std::string& name, const std::string& head, replfile& out,
                    std::string& why) {
    out = replfile{};
    why.clear();
    std::string path = osname(name);
    slotrec* s = freeslot();
    if (s == nullptr) {
        why = std::strerror(EMFILE);
        return replopened::cannot;
    }
    struct stat st;
    bool exists = path != "-" && lstat(path.c_str(), &st) == 0;
    int fd = -1;
    if (path == "-" || (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) ||
                                   S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode)))) {
        fd = direct(path, st, why);
        out.direct = true;
    } else if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
    } else if (exists && S_ISREG(st.st_mode) && !ownstream(path, head, why)) {
        return replopened::refused;
    } else if (!setname(s->target, path)) {
        errno = ENAMETOOLONG;
    } else {
        fd = newfile(*s, path);
    }
    if (fd < 0) {
        if (why.empty()) why = std::strerror(errno);
        return replopened::cannot;
    }
    int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        why = std::strerror(errno);
        if (!out.direct && !s->unnamed) unlink(s->temp);
        close(fd);
        return replopened::cannot;
    }
    if (s->unnamed) std::snprintf(s->procfd, sizeof s->procfd, "/proc/self/fd/%d", own);
    hook();
    holdsigs();
    s->direct = out.direct;
    s->owner = getpid();
    s->whole.store(0);
    s->haspage.store(false);
    s->fd = own;
    letsigs();
    out.fd = fd;
    out.slot = int(s - slots);
    return replopened::ok;
}

void replpage(int slot) {
    if (slot < 0) return;
    slotrec& s = slots[slot];
    off_t end = lseek(s.fd, 0, SEEK_CUR);
    if (end < 0) end = 0;
    s.whole.store(end);
    s.haspage.store(true);
}

bool replhaspage(int slot) { return slot >= 0 && slots[slot].haspage.load(); }

bool replclose(int slot, bool complete) {
    if (slot < 0) return true;
    holdsigs();
    bool ok = finish(slots[slot], complete);
    int err = errno;
    letsigs();
    errno = err;
    return ok;
}

void replforget() {
    for (slotrec& s : slots) s.fd = -1;
}
