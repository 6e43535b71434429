// The handler may only use calls that are safe inside a signal: the calls
// given to sigalso (tcsetattr in epsdrv, the cuts of files written over:
// lseek, ftruncate), signal, raise and _exit.
#include "core/base/sigclean.h"

#include <csignal>
#include <unistd.h>

namespace {
void (*volatile alsofn[4])() = {};
void (*volatile firstfn)() = nullptr;
bool caught = false;
volatile bool ownstatus = false;   // catchsigs: 128 + the signal, else the signal's own end
sigset_t unheld;                   // the mask before holdsigs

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
    void (*first)() = firstfn;
    if (first != nullptr) first();
    for (auto& slot : alsofn) {
        void (*fn)() = slot;
        if (fn != nullptr) fn();
    }
    if (ownstatus) _exit(128 + sig);
    // The signal ends the process as if it had never been caught, once the
    // handler returns and it is no longer held.
    signal(sig, SIG_DFL);
    raise(sig);
}
}   // namespace

void catchsigs() {
    ownstatus = true;
    watchsigs();
}

void watchsigs() {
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

void sigfirst(void (*fn)()) { firstfn = fn; }

void sigalso(void (*fn)()) {
    for (auto& slot : alsofn) {
        if (slot == fn) return;
        if (slot == nullptr) {
            slot = fn;
            return;
        }
    }
}

void holdsigs() {
    sigset_t hold = termsigs();
    sigprocmask(SIG_BLOCK, &hold, &unheld);
}

void letsigs() { sigprocmask(SIG_SETMASK, &unheld, nullptr); }

void childsigs() {
    for (int sig : endsigs) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == onsignal) signal(sig, SIG_DFL);
    }
    sigprocmask(SIG_SETMASK, &unheld, nullptr);
}
