/*
 * Builds DVI documents of rules, cuts a printed stream after a given page, and runs a program on a
 * pseudo-terminal while collecting what it shows. ttyrun forks, the child makes the terminal its
 * own and executes the program, and the parent alternates between reading the screen, acting once
 * on a trigger text and polling for the child's end. Terminal state and unread input are taken
 * after the child is gone.
 */
#include "tests/epson/epsrun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"
#include "tools/decode/epsdecode.h"

namespace {
const int32_t inch = 4736287;   // scaled points
}

std::string ruledoc(int pages, int badpage) {
    dviwriter w;
    for (int p = 1; p <= pages; p++) {
        w.bop({p});
        w.push();
        // The offsets depend on p alone, so page p is the same in documents of different length.
        // Page 1 starts its first rule 1/4 + 1/16 inch down; the different moduli keep nearby
        // pages from looking alike.
        w.down(inch / 4 + (p % 40) * (inch / 16));
        w.right((p % 7) * (inch / 3));
        w.setrule(inch / 20, inch + (p % 5) * (inch / 8));   // height, width
        w.pop();
        w.push();
        w.down(6 * inch + (p % 13) * (inch / 10));
        w.right(inch / 2 + (p % 11) * (inch / 9));
        w.putrule(inch * 2, inch / 30 + p % 3 * 4000);   // a tall thin rule
        w.pop();
        // The stack is empty again here, so this pop has no push to match. Pages count from 1, so
        // the default of 0 spoils none.
        if (p == badpage) w.pop();
        w.eop();
    }
    w.post();
    return w.bytes();
}

std::string firstpages(const std::string& stream, int n) {
    if (n == 0) return "";
    // Page by page, and only as far as page n: a long stream is not decoded
    // whole.
    epsreader rd(stream);
    epspage pg;
    for (int k = 0; k < n; ++k)
        if (!rd.next(pg))
            throw std::runtime_error("stream has fewer pages than asked: " + rd.error);
    // pg was refilled for each page and now describes page n; its end is the offset where the cut
    // is made.
    return stream.substr(0, pg.end);
}

int lastmark(const std::string& screen) {
    int k = 0;
    for (size_t at = screen.find('['); at != std::string::npos; at = screen.find('[', at + 1)) {
        size_t i = at + 1;
        int v = 0;
        bool digits = false;
        while (i < screen.size() && screen[i] >= '0' && screen[i] <= '9') {
            v = 10 * v + (screen[i++] - '0');
            digits = true;
        }
        // Digits count as a mark only when '{' follows, so "[Run-length" and a number cut off at
        // the end of the screen are passed over.
        if (digits && i < screen.size() && screen[i] == '{') k = v;
    }
    return k;
}

static void ttychild(const std::string& path, const ttyopts& o, int slave) {
    // A new session has no controlling terminal, which lets the slave become one; a typed Ctrl-C
    // can then reach the program as SIGINT.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
    for (const auto& u : o.unset) unsetenv(u.c_str());
    for (const auto& kv : o.env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    // Whatever the test runner ignores or holds back, the program gets the
    // signals as a user's shell would hand them over.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) signal(sig, SIG_DFL);
    // A blocked signal mask survives execv, so it is emptied here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Must come after the loop that restores the defaults; an ignored signal stays ignored across
    // execv.
    if (o.ignored) signal(o.ignored, SIG_IGN);
    std::vector<std::string> words{path};
    for (const auto& a : o.args) words.push_back(a);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

static void drain(int master, std::string& screen, int ms) {
    struct pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
        char buf[4096];
        ssize_t k = read(master, buf, sizeof buf);
        if (k <= 0) break;
        screen.append(buf, (size_t)k);
        // Waits ms for the first output only, then takes what is already there.
        ms = 0;
    }
}

ttyresult ttyrun(const std::string& prog, const ttyopts& o) {
    std::string path = prog.find('/') == std::string::npos ? progpath(prog) : prog;
    int master, slave;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Written before the fork, so the input is waiting when the program starts.
    if (!o.typeahead.empty() && write(master, o.typeahead.data(), o.typeahead.size()) < 0)
        throw std::runtime_error("typeahead failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(master);
        ttychild(path, o, slave);
    }
    ttyresult r;
    int st = 0;
    time_t limit = time(nullptr) + 60;
    for (;;) {
        drain(master, r.screen, 20);
        // The whole screen is searched, since the text may arrive split over two reads.
        if (!r.triggered && !o.when.empty() && r.screen.find(o.when) != std::string::npos) {
            r.triggered = true;
            if (!o.key.empty() && write(master, o.key.data(), o.key.size()) < 0) break;
            if (o.signal) kill(pid, o.signal);
        }
        pid_t w = waitpid(pid, &st, WNOHANG);
        if (w == pid) break;
        if (time(nullptr) > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
    }
    // Picks up output written between the last read and the exit.
    drain(master, r.screen, 50);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.killed = WIFSIGNALED(st);
    struct termios t;
    if (tcgetattr(slave, &t) == 0) {
        r.canon = (t.c_lflag & ICANON) != 0;
        r.echo = (t.c_lflag & ECHO) != 0;
        // Line editing would count only finished lines as waiting.
        t.c_lflag &= ~(tcflag_t)ICANON;
        if (tcsetattr(slave, TCSANOW, &t) == 0) ioctl(slave, FIONREAD, &r.unread);
    }
    close(slave);
    close(master);
    return r;
}
