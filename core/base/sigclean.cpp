// The handler may only use calls that are safe inside a signal: unlink, the
// back end's own restoring call (tcsetattr in epsdrv) and _exit.
#include "core/base/sigclean.h"

#include <csignal>
#include <unistd.h>

namespace {
const char* volatile temppath = nullptr;
void (*volatile alsofn)() = nullptr;
bool caught = false;
sigset_t unheld;   // the mask before holdsigs

// The signals that end a run from outside: Ctrl-C, Ctrl-\, a hangup, a
// termination, a file grown past its size limit.
const int endsigs[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

sigset_t termsigs() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : endsigs) sigaddset(&s, sig);
    return s;
}

extern "C" void onsignal(int sig) {
    const char* p = temppath;
    if (p != nullptr) unlink(p);
    void (*fn)() = alsofn;
    if (fn != nullptr) fn();
    _exit(128 + sig);
}
}   // namespace

void catchsigs() {
    if (caught) return;
    caught = true;
    struct sigaction sa = {};
    sa.sa_handler = onsignal;
    sa.sa_mask = termsigs();
    for (int sig : endsigs) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

void sigtemp(const char* path) { temppath = path; }

void sigalso(void (*fn)()) { alsofn = fn; }

void holdsigs() {
    sigset_t hold = termsigs();
    sigprocmask(SIG_BLOCK, &hold, &unheld);
}

void letsigs() { sigprocmask(SIG_SETMASK, &unheld, nullptr); }
