// Only async-signal-safe calls in the handler: unlink and _exit. The name is
// kept ready in a fixed buffer, and bmapremove says whether it is ours.
#include "backends/nec/sigclean.h"

#include <unistd.h>

#include "backends/nec/necstate.h"

namespace {

const int caught[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onsignal(int sig) {
    if (bmapremove) unlink(bmaposname);
    _exit(128 + sig);
}

}  // namespace

void catchsignals() {
    static bool installed = false;
    if (installed) return;
    struct sigaction sa {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    for (int s : caught) sigaddset(&sa.sa_mask, s);
    for (int s : caught) {
        // A signal the run was started to ignore (nohup) stays ignored.
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s, &sa, nullptr);
    }
    installed = true;
}

void blocksignals(sigset_t* saved) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : caught) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, saved);
}

void restoresignals(const sigset_t* saved) { sigprocmask(SIG_SETMASK, saved, nullptr); }
