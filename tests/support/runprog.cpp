// Runs a built program in a child process with pipes for its standard streams.
#include "tests/support/runprog.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

std::string progpath(const std::string& prog) { return std::string(DRV_BINDIR) + "/" + prog; }

// Runs in the forked child and never returns: it becomes the program or leaves by _exit, which
// skips the exit handlers and destructors copied from the test program. Status 126 tells of a
// directory that could not be entered, 127 of a failed exec.
static void childexec(const std::string& path, const runopts& o, int in, int out, int err) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
    // Unset goes first, so a name in both lists ends with its value from env.
    for (const auto& u : o.unset) unsetenv(u.c_str());
    for (const auto& kv : o.env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
    if (o.fsizelimit >= 0) {
        // An ignored signal stays ignored across exec, so a write past the limit fails with an
        // error the program can report instead of killing it.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {(rlim_t)o.fsizelimit, (rlim_t)o.fsizelimit};
        setrlimit(RLIMIT_FSIZE, &rl);
    }
    if (o.nofilelimit >= 0) {
        // The handles counted are the program's own: none inherited.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        struct rlimit rl = {(rlim_t)o.nofilelimit, (rlim_t)o.nofilelimit};
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    if (o.aslimit >= 0) {
        struct rlimit rl = {(rlim_t)o.aslimit, (rlim_t)o.aslimit};
        setrlimit(RLIMIT_AS, &rl);
    }
    std::vector<std::string> words;
    words.push_back(o.argv0.empty() ? path : o.argv0);
    for (const auto& a : o.args) words.push_back(a);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // These pointers lead into words, which must not change from here to the exec.
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

// Feeds the input and drains both output pipes together, so that neither side blocks.
static void pump(int in, int out, int err, const std::string& input, runresult& r) {
    size_t sent = 0;
    // With nothing to send, closing at once lets the child see the end of its input.
    if (in >= 0 && input.empty()) {
        close(in);
        in = -1;
    }
    // The loop lasts until both outputs have ended, not until the child exits: a process that
    // inherited either pipe keeps it going.
    while (out >= 0 || err >= 0) {
        struct pollfd p[3];
        int n = 0, iout = -1, ierr = -1, iin = -1;
        if (out >= 0) {
            p[n] = {out, POLLIN, 0};
            iout = n++;
        }
        if (err >= 0) {
            p[n] = {err, POLLIN, 0};
            ierr = n++;
        }
        if (in >= 0) {
            p[n] = {in, POLLOUT, 0};
            iin = n++;
        }
        if (poll(p, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buf[65536];
        auto drain = [&](int idx, int& fd, std::string& dst) {
            // A hangup can come with bytes still in the pipe, so the handle is closed only once
            // read() yields nothing more.
            if (idx < 0 || !(p[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t k = read(fd, buf, sizeof buf);
            if (k > 0)
                dst.append(buf, (size_t)k);
            else {
                close(fd);
                fd = -1;
            }
        };
        drain(iout, out, r.out);
        drain(ierr, err, r.err);
        if (iin >= 0 && (p[iin].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t k = write(in, input.data() + sent, input.size() - sent);
            if (k > 0) sent += (size_t)k;
            // A child that stopped reading makes the write fail; the feeding ends there, while its
            // output is still drained.
            if (k <= 0 || sent == input.size()) {
                close(in);
                in = -1;
            }
        }
    }
    if (in >= 0) close(in);
}

runresult runprog(const std::string& prog, const runopts& o) {
    // A bare name means a program of the build; one with a slash is used as it stands.
    std::string path = prog.find('/') == std::string::npos ? progpath(prog) : prog;
    int pin[2], pout[2], perr[2];
    if (pipe(pin) || pipe(pout) || pipe(perr)) throw std::runtime_error("pipe failed");
    // A child that closes its input early would otherwise kill the test program inside pump(). The
    // setting outlives fork and exec, so the child starts with SIGPIPE ignored as well.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = pin[0];
        if (o.input.empty() && o.devnull) in = open("/dev/null", O_RDONLY);
        // If the child kept this write end, it would never see the end of its own input.
        close(pin[1]);
        close(pout[0]);
        close(perr[0]);
        childexec(path, o, in, pout[1], perr[1]);
    }
    // The parent gives up the child's ends: while it held a write end of the outputs, pump() would
    // wait forever.
    close(pin[0]);
    close(pout[1]);
    close(perr[1]);
    runresult r;
    pump(pin[1], pout[0], perr[0], o.input, r);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    // A death by signal is given as a shell gives it: SIGTERM, 15, becomes 143.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

// Output goes to files instead of pipes, so several runs can go on at once with nobody draining
// them; finishprog() reads the files afterwards. Process id and serial keep the names of runs
// sharing dir apart.
started startprog(const std::string& prog, const runopts& o, const std::string& dir) {
    std::string path = prog.find('/') == std::string::npos ? progpath(prog) : prog;
    static int serial = 0;
    started s;
    std::string stem = dir + "/run" + std::to_string(getpid()) + "." + std::to_string(serial++);
    s.outpath = stem + ".out";
    s.errpath = stem + ".err";
    std::string inpath = o.input.empty() ? "/dev/null" : stem + ".in";
    if (!o.input.empty()) writefile(inpath, o.input);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The copies dup2 makes on 0 to 2 lose the close-on-exec flag, so the program keeps those
        // and not these originals.
        int in = open(inpath.c_str(), O_RDONLY | O_CLOEXEC);
        int out = open(s.outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int err = open(s.errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        childexec(path, o, in, out, err);
    }
    s.pid = pid;
    return s;
}

// Looks every 10 ms, so limit is roughly in seconds: a limit of 5 allows 500 sleeps, then the run
// is killed and its status is 137.
runresult finishprog(const started& s, int limit) {
    int st = 0;
    for (int waited = 0;; ++waited) {
        pid_t got = waitpid(s.pid, &st, WNOHANG);
        if (got == s.pid || (got < 0 && errno != EINTR)) break;
        if (waited >= limit * 100) {
            kill(s.pid, SIGKILL);
            while (waitpid(s.pid, &st, 0) < 0 && errno == EINTR) {}
            break;
        }
        usleep(10000);
    }
    runresult r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = readfile(s.outpath);
    r.err = readfile(s.errpath);
    return r;
}

namespace {
// Only the process that made the directories removes them: a death test's
// child ends with exit() too, while its parent still uses them.
struct tempdirs {
    std::vector<std::string> dirs;
    pid_t owner = getpid();
    ~tempdirs() {
        // Setting DRV_KEEP_TEMP to any value leaves the directories on disk.
        if (getenv("DRV_KEEP_TEMP") || getpid() != owner) return;
        for (const auto& d : dirs) {
            std::string cmd = "rm -rf '" + d + "'";
            if (system(cmd.c_str()) != 0) {}
        }
    }
} made;
}   // namespace

std::string tempdir() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/drvtest.XXXXXX";
    // mkdtemp writes the final name over the X's, hence a writable copy with its own ending null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    made.dirs.push_back(buf.data());
    return buf.data();
}

std::string readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writefile(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(data.data(), (std::streamsize)data.size());
}

bool fileexists(const std::string& path) {
    // lstat looks at the name itself, so a symbolic link counts even when its target is gone.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> listdir(const std::string& dir) {
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list, just as an empty one does.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string testdata(const std::string& rel) { return std::string(DRV_TESTDATA) + "/" + rel; }
std::string srcpath(const std::string& rel) { return std::string(DRV_SRCDIR) + "/" + rel; }

// Returns standard output alone: the command's status is dropped, and a failed popen looks like a
// command that printed nothing.
std::string shellout(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (size_t k; (k = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, k);
    pclose(p);
    return out;
}
