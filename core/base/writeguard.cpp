/*
 * Keeps a fixed table of handles and the file identity each had when guardwrite entered it;
 * unguardwrite frees the slot, and writtenfile searches the slots in use.
 */
#include "core/base/writeguard.h"

namespace {

struct guarded {
    bool used = false;
    dev_t dev = 0;
    ino_t ino = 0;
    int fd = -1;
    std::string what;
};
guarded written[4];   // the printer port, with room to spare

}   // namespace

bool sameid(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void guardwrite(int fd, const std::string& what) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return;
    for (guarded& g : written) {
        if (g.used) continue;
        g = guarded{true, st.st_dev, st.st_ino, fd, what};
        return;
    }
}

void unguardwrite(int fd) {
    // The scan goes on after a match, so a handle entered twice leaves no entry behind.
    for (guarded& g : written)
        if (g.used && g.fd == fd) g = guarded{};
}

std::string writtenfile(const struct stat& st, int except) {
    // An except of -1 passes over nothing, since guardwrite stores no negative fd.
    for (const guarded& g : written)
        if (g.used && g.fd != except && g.dev == st.st_dev && g.ino == st.st_ino) return g.what;
    return std::string();
}

std::string writtenfile(int fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return std::string();
    return writtenfile(st);
}
