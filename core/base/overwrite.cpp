#include "core/base/overwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/base/fileopen.h"
#include "core/base/sigclean.h"

namespace {

// The handles that owe a cut; -1 is a free place. A signal handler reads
// them, so each is a whole int written at once.
volatile int owed[4] = {-1, -1, -1, -1};

// False when there is no room to remember the handle. The first handle
// remembered hooks the cuts to exit and to the ending signals.
bool owe(int fd) {
    static bool hooked = false;
    for (volatile int& o : owed) {
        if (o != -1) continue;
        if (!hooked) {
            hooked = true;
            std::atexit(cutallover);
            sigalso(cutallover);
            watchsigs();
        }
        o = fd;
        return true;
    }
    return false;
}

bool cutat(int fd) {
    off_t end = lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ftruncate(fd, end) == 0;
}

}   // namespace

// A handle that cannot be remembered is emptied at once, as before.
bool keepover(int fd) {
    struct stat st;
    if (fd < 0) return false;
    if (fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size == 0)) return true;
    return owe(fd) || ftruncate(fd, 0) == 0;
}

int openover(const std::string& name, int extra) {
    int fd = openhandle(name, O_WRONLY | O_CREAT | extra, 0666);
    keepover(fd);
    return fd;
}

FILE* fopenover(const std::string& name) {
    int fd = openover(name, 0);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        cutover(fd);
        close(fd);
    }
    return f;
}

bool cutover(int fd) {
    for (volatile int& o : owed) {
        if (o != fd || fd < 0) continue;
        bool ok = cutat(fd);
        o = -1;
        return ok;
    }
    return true;
}

int closeover(FILE* f) {
    bool ok = std::fflush(f) == 0;
    ok = cutover(fileno(f)) && ok;
    return std::fclose(f) == 0 && ok ? 0 : EOF;
}

void forgetover() {
    for (volatile int& o : owed) o = -1;
}

void cutallover() {
    for (volatile int& o : owed) {
        int fd = o;
        if (fd >= 0) cutat(fd);
    }
}
