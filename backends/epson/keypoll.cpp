// Keyboard poll through termios: canonical input would hold a key until the
// operator pressed Enter, and echo would print it over the progress line, so
// both are off for the whole run and the terminal is given back at every exit.
#include "backends/epson/keypoll.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace epson {

namespace {
struct termios saved;
volatile sig_atomic_t changed = 0;   // saved holds the settings to give back
bool polling = false;
}   // namespace

void keysetup() {
    if (polling || changed) return;
    if (!isatty(STDIN_FILENO)) return;
    // A run in the background may not touch the terminal (the system would
    // stop it), and cannot read a key either.
    if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
    struct termios t;
    if (tcgetattr(STDIN_FILENO, &t) != 0) return;
    saved = t;
    t.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    t.c_cc[VMIN] = 0;   // a read returns at once, with or without a key
    t.c_cc[VTIME] = 0;
    // Marked before the change: a signal right behind it still gives the
    // terminal back.
    changed = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &t) != 0) {
        changed = 0;
        return;
    }
    polling = true;
    std::atexit(keyrestore);
}

bool keywaiting() {
    // Moved to the background with Ctrl-Z and bg, a run that read the
    // terminal would be stopped by the system: no key is seen there.
    if (!polling || tcgetpgrp(STDIN_FILENO) != getpgrp()) return false;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return false;
    unsigned char c;
    return read(STDIN_FILENO, &c, 1) == 1;   // end of file or a hang-up is no key
}

void keyrestore() {
    if (!changed) return;
    // With SIGTTOU held back the settings are given back even from the
    // background, instead of the run being stopped at its very end.
    sigset_t hold, old;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &old);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    changed = 0;
}

}   // namespace epson
