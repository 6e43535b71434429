// Files of one job, copied in and out through plain descriptors so that a
// termination signal interrupts a blocked read or write.
#include "filter/jobdir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "filter/progrun.h"

namespace {

// Makes a job's private directory, copies the job into a file and sends a finished file to
// standard output. makejobdir stores the path that ~jobdir later removes; copyjob and sendout hold
// their descriptors in fd, which closes them on return, and share copyfd's loop. Functions that
// return a string give an empty one for success, else the reason.
struct fd {
    int n = -1;
    ~fd() {
        // Spares 0 to 2, since copyjob may hold standard input here, and the -1 of a failed open.
        if (n > 2) close(n);
    }
};

bool writeall(int to, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = write(to, p, n);
        // Retries an interrupted write unless a stop signal has come; then it fails, and copyfd
        // reports "stopped".
        if (k < 0 && errno == EINTR && !stopsignal) continue;
        if (k <= 0) return false;
        p += k;
        n -= (size_t)k;
    }
    return true;
}

// Copies from one descriptor to the other; names the side that failed.
std::string copyfd(int from, int to, const std::string& fromname, const std::string& toname) {
    std::vector<char> buf(65536);
    for (;;) {
        if (stopsignal) return "stopped";
        ssize_t k = read(from, buf.data(), buf.size());
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return "cannot read " + fromname + ": " + std::strerror(errno);
        if (k == 0) return "";
        if (!writeall(to, buf.data(), (size_t)k))
            return stopsignal ? "stopped" : "cannot write " + toname + ": " + std::strerror(errno);
    }
}

}   // namespace

jobdir::~jobdir() {
    if (path.empty()) return;
    // With an error_code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string makejobdir(jobdir& d) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/dotfilter.XXXXXX";
    // mkdtemp rewrites the X's in place, so it gets a writable copy ending in a null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "cannot make a directory " + tmpl + ": " + std::strerror(errno);
    d.path = buf.data();
    return "";
}

std::string copyjob(const char* file, const std::string& to) {
    fd in, out;
    in.n = file ? open(file, O_RDONLY | O_CLOEXEC) : 0;
    if (in.n < 0)
        return std::string("cannot open the job file ") + file + ": " + std::strerror(errno);
    // O_EXCL makes an existing file an error instead of overwriting it.
    out.n = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.n < 0) return "cannot create " + to + ": " + std::strerror(errno);
    return copyfd(in.n, out.n, file ? file : "the job from standard input", to);
}

std::string sendout(const std::string& path) {
    fd in;
    in.n = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.n < 0) return "cannot open " + path + ": " + std::strerror(errno);
    return copyfd(in.n, 1, path, "the printer stream to standard output");
}
