// File names are DOS paths everywhere else in the system; only here, at the
// call into the operating system, does the '\' separator become '/'.
#include "core/base/fileopen.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string osname(const std::string& name) {
    std::string os = name;
    for (char& c : os)
        if (c == '\\') c = '/';
    return os;
}

FILE* openfile(const std::string& name, const char* mode) {
    return std::fopen(osname(name).c_str(), mode);
}

int removefile(const std::string& name) { return std::remove(osname(name).c_str()); }

int openhandle(const std::string& name, int flags, int perm) {
    return ::open(osname(name).c_str(), flags, perm);
}

bool samefile(FILE* stream, const std::string& name) {
    if (stream == nullptr) return false;
    struct stat open, named;
    if (fstat(fileno(stream), &open) != 0) return false;
    if (stat(osname(name).c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A regular file may still transfer in pieces when a signal arrives; a short
// count is final only when the system says no more.
long fullpwrite(int fd, const void* p, long n, long off) {
    const char* b = static_cast<const char*>(p);
    long done = 0;
    while (done < n) {
        ssize_t k = pwrite(fd, b + done, (size_t)(n - done), (off_t)(off + done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return done > 0 ? done : (k < 0 ? -1 : 0);
        done += k;
    }
    return done;
}

long fullpread(int fd, void* p, long n, long off) {
    char* b = static_cast<char*>(p);
    long done = 0;
    while (done < n) {
        ssize_t k = pread(fd, b + done, (size_t)(n - done), (off_t)(off + done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return done > 0 ? done : (k < 0 ? -1 : 0);
        done += k;
    }
    return done;
}
