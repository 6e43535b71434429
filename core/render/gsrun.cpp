// Ghostscript as a child process rather than through its library: a crash,
// a runaway loop or a memory blow-up of the interpreter then ends the child
// only, the time limit is a kill, and the memory limit an rlimit of the
// child alone. The child is started once and kept, since starting it costs
// more than rendering a page of figures.
//
// Protocol on its standard input: a driver (drvps below) defines drv@run,
// which takes the next n bytes as a file of code and runs it under stopped,
// so that an error ends only that chunk and is reported on the error stream
// as "%%drv-error <chunk> <name>". A page is drv@bop, its chunks and drv@eop,
// which undoes whatever the page did to the interpreter, says "%%drv-end"
// and shows the page: the PBM image comes on standard output.
#include "core/render/gsrun.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/base/msgfmt.h"

namespace {

const char* const drvps = R"(/drv@d 10 dict def
/drv@run {
  currentfile exch () /SubFileDecode filter //drv@d exch /f exch put
  //drv@d exch /i exch put
  //drv@d /f get cvx stopped {
    (%%drv-error ) print //drv@d /i get =only ( ) print $error /errorname get =only (\n) print flush
    $error /newerror false put
  } if
  //drv@d /f get flushfile
} bind def
/drv@bop { //drv@d /sv save put //drv@d /ds countdictstack put } bind def
/drv@band { exch neg -1 exch 0 exch .setscreenphase matrix currentmatrix dup 5 4 -1 roll put setmatrix } bind def
/drv@ctm { (%%drv-ctm ) print matrix currentmatrix { =only ( ) print } forall (\n) print flush } bind def
/drv@eop { clear countdictstack //drv@d /ds get sub { end } repeat
  //drv@d /sv get restore (%%drv-end\n) print flush showpage } bind def
//drv@d /show /showpage load put
//drv@d /spd /setpagedevice load put
/drv@own { << /PageSize 3 -1 roll >> //drv@d /spd get exec } bind def
/drv@eopown { clear countdictstack //drv@d /ds get sub { end } repeat
  (%%drv-end\n) print flush //drv@d /show get exec
  //drv@d /kept get //drv@own exec //drv@d /sv get restore } bind def
)";

// What is left in memory for Ghostscript: far beyond any page of figures,
// far below what would trouble the machine.
constexpr rlim_t GSMEMORY = rlim_t(1) << 30;
constexpr int PIPEBYTES = 1 << 20;
// What one read takes from the child: the pipe holds a whole page image,
// but its rows are taken as they come, so a read need not; its error
// stream carries only lines of text.
constexpr size_t READBYTES = 64 << 10, ERRBYTES = 4 << 10;

struct gsproc {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    gsgrid grid;            // grid.rows: the height of its device, for the whole run
    std::string prologue;   // sent to every Ghostscript started
    std::string pending;    // sent before the next page: the prologue
    size_t sent = 0;        // how much of pending has gone: it is emptied once all has
    std::string tmpdir;     // the only directory it may write to
    bool failed = false;    // could not be started: not tried again
    long peakkb = 0;        // the most memory any Ghostscript of the run held
};
gsproc gp;

std::string findgs() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string dir = p.substr(i, j - i);
        std::string f = (dir.empty() ? "." : dir) + "/gs";
        if (access(f.c_str(), X_OK) == 0) return f;
        i = j + 1;
    }
    return "";
}

void closepair(int fd[2]) {
    close(fd[0]);
    close(fd[1]);
}

void closefd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void removetmp() {
    if (gp.tmpdir.empty()) return;
    // Whatever the child left there is removed with the directory.
    if (DIR* d = opendir(gp.tmpdir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            unlinkat(dirfd(d), e->d_name, 0);
        }
        closedir(d);
    }
    rmdir(gp.tmpdir.c_str());
    gp.tmpdir.clear();
}

void reap(bool kill) {
    closefd(gp.in);
    closefd(gp.out);
    closefd(gp.err);
    if (gp.pid > 0) {
        if (kill) ::kill(gp.pid, SIGKILL);
        int st;
        rusage ru{};
        while (wait4(gp.pid, &st, 0, &ru) < 0 && errno == EINTR) {}
        gp.peakkb = std::max(gp.peakkb, (long)ru.ru_maxrss);
    }
    gp.pid = -1;
    removetmp();
}

std::vector<std::string> gsargs(const std::string& exe, const gsgrid& g) {
    return {exe, "-q", "-dSAFER", "-dNOPAUSE", "-dNOPROMPT", "-dNOINTERPOLATE", "-sDEVICE=pbmraw",
            strfmt("-r%dx%d", g.xres, g.yres),
            // Its size, not fixed (as -g would make it): a page whose
            // band the device cannot hold gets a device of its own.
            strfmt("-dDEVICEWIDTH=%d", g.width), strfmt("-dDEVICEHEIGHT=%d", g.rows),
            "-sOutputFile=-", "-sstdout=%stderr", "-_"};
}

// Everything the child needs is made before the fork: after it only calls
// that are safe in a child of a threaded process.
bool spawn(const gsgrid& g) {
    std::string exe = findgs();
    if (exe.empty()) return false;
    char tmpl[] = "/tmp/drvgsXXXXXX";
    const char* base = std::getenv("TMPDIR");
    std::string t = std::string(base && *base ? base : "/tmp") + "/drvgsXXXXXX";
    std::vector<char> tbuf(t.begin(), t.end());
    tbuf.push_back(0);
    char* made = mkdtemp(tbuf.data());
    if (!made) made = mkdtemp(tmpl);
    if (!made) return false;
    gp.tmpdir = made;
    std::vector<std::string> args = gsargs(exe, g);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0 &&
            std::strncmp(*e, "GNUTLS_NO_IMPLICIT_INIT=", 24) != 0)
            env.emplace_back(*e);
    env.push_back("TMPDIR=" + gp.tmpdir);
    // Ghostscript's library links the TLS library (for printing over a
    // network, which it never does here), whose start-up would otherwise
    // load its crypto modules: a megabyte of memory for nothing.
    env.push_back("GNUTLS_NO_IMPLICIT_INIT=1");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int in[2], out[2], err[2];
    // The input is a socket, so that a write to a child that has died is
    // an error here rather than SIGPIPE.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        closepair(in);
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        closepair(in);
        closepair(out);
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        closepair(in);
        closepair(out);
        closepair(err);
        return false;
    }
    if (pid == 0) {
        dup2(in[1], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        rlimit lim{GSMEMORY, GSMEMORY};
        setrlimit(RLIMIT_AS, &lim);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[1]);
    close(out[1]);
    close(err[1]);
    gp.pid = pid;
    gp.in = in[0];
    gp.out = out[0];
    gp.err = err[0];
    // A page image comes back whole into the pipe rather than in turns of
    // its default 64 KiB; where the system allows less, it just takes more turns.
    fcntl(gp.out, F_SETPIPE_SZ, PIPEBYTES);
    fcntl(gp.in, F_SETFL, O_NONBLOCK);
    fcntl(gp.out, F_SETFL, O_NONBLOCK);
    fcntl(gp.err, F_SETFL, O_NONBLOCK);
    gp.grid = g;
    return true;
}

// The PBM header "P4\n# comment\n<w> <h>\n" and its size in bytes, or 0
// while it is not yet whole.
size_t pbmheader(const std::string& s, int& w, int& h) {
    if (s.size() < 2 || s[0] != 'P' || s[1] != '4') return 0;
    size_t i = 2;
    int vals[2];
    for (int& v : vals) {
        for (;;) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
                ++i;
            if (i >= s.size()) return 0;
            if (s[i] != '#') break;
            i = s.find('\n', i);
            if (i == std::string::npos) return 0;
        }
        if (s[i] < '0' || s[i] > '9') return std::string::npos;
        v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        if (i >= s.size()) return 0;
    }
    w = vals[0];
    h = vals[1];
    return i + 1;
}

void parseerrors(const std::string& text, gsreply& r) {
    size_t at = 0;
    while ((at = text.find("%%drv-error ", at)) != std::string::npos) {
        at += 12;
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        size_t sp = line.find(' ');
        int n = std::atoi(line.c_str());
        r.errors.emplace_back(n, sp == std::string::npos ? "" : line.substr(sp + 1));
    }
}

// The page under way: what is still to be sent, what came back.
struct gspagerun {
    bool open = false;
    std::string why;   // set once the page has failed
    std::string out, err;
    size_t asked = 0;   // err is searched for answers from here
    std::chrono::steady_clock::time_point start, deadline;
    int timeoutms = 0;
    int row0 = 0, rows = 0;
    bool own = false;      // on a device of its own, made within the page's save
    bool headed = false;   // the image's header is read: out holds rows, or part of one
    int taken = 0;         // the image's rows read
    std::string ink;       // those with dots, as the reply keeps them
    std::vector<int> inkrows;
};
gspagerun pr;

void fail(const std::string& why) {
    if (pr.why.empty()) pr.why = why;
    reap(true);
}

// What was sent is kept until all has gone rather than cut off the front
// at each send, which for a large figure would move its bytes at every turn.
void sendgone(size_t k) {
    gp.sent += k;
    if (gp.sent < gp.pending.size()) return;
    gp.pending.clear();
    gp.sent = 0;
}

// The rows of the page image that have come, blank ones dropped; false
// when what comes is no image of the page's size.
bool takeimage() {
    size_t at = 0;
    if (!pr.headed) {
        int w = 0, h = 0;
        size_t head = pbmheader(pr.out, w, h);
        if (head == 0) return true;
        if (head == std::string::npos) {
            fail("sent no page image");
            return false;
        }
        if (w != gp.grid.width || h != pr.rows) {
            fail(strfmt("sent a page of %d x %d dots, not %d x %d", w, h, gp.grid.width, pr.rows));
            return false;
        }
        pr.headed = true;
        at = head;
        // Room for every row, so that the rows kept are never copied to
        // more room; only the rows with dots are written, and only their
        // memory is taken.
        pr.ink.reserve((size_t)h * ((size_t)(w + 7) / 8));
    }
    size_t rowbytes = (size_t)(gp.grid.width + 7) / 8;
    for (; pr.taken < pr.rows && pr.out.size() - at >= rowbytes; ++pr.taken, at += rowbytes) {
        const char* row = pr.out.data() + at;
        // Blank: its first byte 0 and each byte the same as the next.
        if (row[0] == 0 && std::memcmp(row, row + 1, rowbytes - 1) == 0) continue;
        pr.ink.append(row, rowbytes);
        pr.inkrows.push_back(pr.taken);
    }
    pr.out.erase(0, at);
    return true;
}

// Sends what is pending and reads both streams until done() holds, the
// child ends or the page's time runs out; false when the page failed.
template <typename F>
bool pump(F done) {
    for (;;) {
        if (!pr.why.empty()) return false;
        if (done()) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= pr.deadline) {
            fail(strfmt("passed its time limit of %d s", pr.timeoutms / 1000));
            return false;
        }
        pollfd fds[3] = {{gp.out, POLLIN, 0}, {gp.err, POLLIN, 0}, {gp.in, POLLOUT, 0}};
        nfds_t n = gp.sent == gp.pending.size() ? 2 : 3;
        int left =
            (int)std::chrono::duration_cast<std::chrono::milliseconds>(pr.deadline - now).count();
        int got = poll(fds, n, left > 0 ? left : 1);
        if (got < 0 && errno != EINTR) {
            fail("could not be waited for");
            return false;
        }
        if (n == 3 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t k =
                send(gp.in, gp.pending.data() + gp.sent, gp.pending.size() - gp.sent, MSG_NOSIGNAL);
            if (k > 0)
                sendgone((size_t)k);
            else if (k < 0 && errno != EAGAIN && errno != EINTR) {
                fail("ended");
                return false;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::string& to = i == 0 ? pr.out : pr.err;
            size_t had = to.size(), most = i == 0 ? READBYTES : ERRBYTES;
            to.resize(had + most);
            ssize_t k = read(fds[i].fd, &to[had], most);
            to.resize(had + (size_t)std::max<ssize_t>(k, 0));
            if (k > 0 && i == 0 && !takeimage()) return false;
            if (k == 0) {
                fail("ended");
                return false;
            }
        }
    }
}

// A Ghostscript that ends with the run, also when the run ends early.
void atend() { reap(true); }

bool launch() {
    if (gp.pid > 0) return true;
    if (gp.failed) return false;
    static bool hooked = false;
    if (!hooked) std::atexit(atend);
    hooked = true;
    if (!spawn(gp.grid)) {
        gp.failed = true;
        removetmp();
        return false;
    }
    // The run's device, put back after a page that had one of its own.
    const gsgrid& g = gp.grid;
    gp.pending =
        drvps +
        strfmt("//drv@d /kept [%.6f %.6f] put\n", g.width * 72.0 / g.xres, g.rows * 72.0 / g.yres) +
        gp.prologue;
    gp.sent = 0;
    // The start overlaps the run's own: what fits now is sent now.
    ssize_t k = send(gp.in, gp.pending.data(), gp.pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) sendgone((size_t)k);
    return true;
}

}   // namespace

void gschunk(std::string& to, int number, const std::string& code) {
    to += strfmt("%d %zu drv@run\n", number, code.size());
    to += code;
}

std::string gschunk(int number, const std::string& code) {
    std::string to;
    gschunk(to, number, code);
    return to;
}

bool gsstart(const gsgrid& g, const std::string& prologue) {
    if (gp.pid > 0) return true;
    gp.grid = g;
    if (gp.grid.rows <= 0 || gp.grid.rows > g.height) gp.grid.rows = g.height;
    gp.prologue = prologue;
    return launch();
}

// A Ghostscript killed on the last page is started again for this one.
void gsbegin(int timeoutms, int row0, int rows) {
    pr = gspagerun{};
    if (rows <= 0 || row0 < 0 || row0 + rows > gp.grid.height) {
        row0 = 0;
        rows = gp.grid.height;
    }
    pr.row0 = row0;
    pr.rows = rows;
    pr.open = true;
    pr.timeoutms = timeoutms;
    pr.start = std::chrono::steady_clock::now();
    pr.deadline = pr.start + std::chrono::milliseconds(timeoutms);
    if (!launch()) {
        pr.why = "could not be started";
        return;
    }
    const gsgrid& g = gp.grid;
    gp.pending += "\ndrv@bop\n";
    if (rows <= g.rows) {
        // The band on the run's device: as many rows as it has, from row0
        // or from higher up where the page would end first.
        pr.rows = g.rows;
        pr.row0 = std::min(row0, g.height - g.rows);
    } else {
        // Made within the page's save, and the run's device put back
        // before its restore, so that Ghostscript keeps nothing of this
        // one: a device changed outside a save leaves its memory behind,
        // page after page. The restore alone does not put it back when the
        // page's code left saves of its own (dvips's bop does).
        pr.own = true;
        gp.pending +=
            strfmt("[%.6f %.6f] drv@own\n", g.width * 72.0 / g.xres, rows * 72.0 / g.yres);
    }
    // The band's rows are the page's from row0 on, its halftone cells too.
    // The page's origin put exactly where it is on the whole page, less
    // row0: the band's own matrix is a fraction of a dot off.
    if (pr.rows != g.height) gp.pending += strfmt("%d %d drv@band\n", pr.row0, g.height - pr.row0);
}

void gsfeed(const std::string& code) {
    if (pr.why.empty()) gp.pending += code;
}

bool gsmatrix(double m[6]) {
    if (!pr.why.empty()) return false;
    gp.pending += "\ndrv@ctm\n";
    size_t line = std::string::npos;
    auto answered = [&line]() {
        size_t at = pr.err.find("%%drv-ctm ", pr.asked);
        if (at == std::string::npos) return false;
        line = at;
        return pr.err.find('\n', at) != std::string::npos;
    };
    if (!pump(answered)) return false;
    size_t nl = pr.err.find('\n', line);
    pr.asked = nl + 1;
    std::string text = pr.err.substr(line + 10, nl - line - 10);
    const char* p = text.c_str();
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        m[i] = std::strtod(p, &end);
        if (end == p) return false;
        p = end;
    }
    return true;
}

gsreply gsend() {
    gsreply r;
    pr.open = false;
    auto whole = []() {
        return pr.headed && pr.taken == pr.rows &&
               pr.err.find("%%drv-end\n", pr.asked) != std::string::npos;
    };
    // A device of its own is shown before the restore drops it.
    if (pr.why.empty()) gp.pending += pr.own ? "\ndrv@eopown\n" : "\ndrv@eop\n";
    bool ok = pump(whole);
    parseerrors(pr.err, r);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pr.start)
               .count();
    if (!ok || !pr.why.empty()) {
        r.why = pr.why;
        return r;
    }
    r.ink = std::move(pr.ink);
    r.inkrows = std::move(pr.inkrows);
    r.row0 = pr.row0;
    r.rows = pr.rows;
    r.drawn = true;
    return r;
}

long gsstop() {
    reap(true);
    return gp.peakkb;
}

void gsprologue(const std::string& more) {
    gp.prologue += more;
    if (gp.pid > 0) gp.pending += more;
}
