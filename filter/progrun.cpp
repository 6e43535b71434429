// fork and execve with the program's own file: no PATH search, no shell.
#include "filter/progrun.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

volatile sig_atomic_t stopsignal = 0;

namespace {

volatile pid_t child = 0;
const int STOPS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The program runs in a process group of its own, so that what it starts
// (kpathsea's mktexpk and METAFONT) ends with it.
void onstop(int sig) {
    stopsignal = sig;
    if (child > 0) kill(-child, SIGTERM);
}

std::vector<char*> cwords(const std::vector<std::string>& words) {
    std::vector<char*> v;
    v.reserve(words.size() + 1);
    for (const auto& w : words) v.push_back(const_cast<char*>(w.c_str()));
    v.push_back(nullptr);
    return v;
}

// In the child: its own process group, ended if the filter is killed
// outright; standard streams, the directory, default signal handling, then
// the program itself.
[[noreturn]] void startchild(const progrun& r, int errfd, pid_t filter) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != filter) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = r.outpath.empty() ? open("/dev/null", O_WRONLY)
                                : open(r.outpath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(errfd, 2) < 0) _exit(126);
    close(in);
    close(out);
    for (int s : STOPS) signal(s, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    if (chdir(r.dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv = cwords(r.argv), envp = cwords(r.env);
    execve(r.path.c_str(), argv.data(), envp.data());
    _exit(127);
}

void readmsgs(int fd, progmsgs& m) {
    char buf[4096];
    for (;;) {
        ssize_t k = read(fd, buf, sizeof buf);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        msgfeed(m, buf, (size_t)k);
        flushmsgs(m);
    }
    msgend(m);
    flushmsgs(m);
}

}   // namespace

void catchstops() {
    struct sigaction sa = {};
    sa.sa_handler = onstop;
    sigemptyset(&sa.sa_mask);
    for (int s : STOPS) sigaction(s, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void flushmsgs(progmsgs& m) {
    if (!m.quiet)
        for (const auto& l : m.out) std::fputs(l.c_str(), stderr);
    m.out.clear();
    std::fflush(stderr);
}

int runprogram(const progrun& r, progmsgs& m) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return -1;
    pid_t filter = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        close(p[0]);
        close(p[1]);
        return -1;
    }
    if (pid == 0) startchild(r, p[1], filter);
    setpgid(pid, pid);   // also here, so that a stop finds the group at once
    child = pid;
    if (stopsignal) kill(-pid, SIGTERM);   // a stop that came before child was set
    close(p[1]);
    readmsgs(p[0], m);
    close(p[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    child = 0;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}
