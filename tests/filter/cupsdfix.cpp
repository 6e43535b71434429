// The private cupsd: set up below the build tree (or, when the lp user
// cannot reach the build tree, below /tmp), started as a child that dies
// with the test program, stopped with SIGTERM.
#include "tests/filter/cupsdfix.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/filter/filterfix.h"
#include "tests/support/runprog.h"

namespace fs = std::filesystem;

namespace {

// startcupsd fills these two in from the passwd entry of lp before lpreaches and makecache read
// them.
uid_t lpuid;
gid_t lpgid;
// Set when the base had to move below /tmp; it tells stopcupsd to remove the whole tree at the
// end.
bool tmpbase = false;

// Whether the lp user may enter the directory: filters run as lp.
bool lpreaches(const std::string& dir) {
    // The change of user is made in a child, since a process that has given up root cannot take it
    // back. The groups go first and the uid last, because after setuid the child may no longer
    // change its groups.
    pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(lpgid) != 0 || setuid(lpuid) != 0) _exit(2);
        _exit(access(dir.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    // A child that could not become lp exits with 2, which counts as not reachable, just as a
    // refused access does.
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// The mode is set after creation because create_directories obeys the umask, and a strict one
// would shut lp out. The entry "" stands for the base itself.
void mkdirs(const std::string& base, const std::vector<std::string>& dirs) {
    for (const auto& d : dirs) {
        fs::path dir = fs::path(base) / d;
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms(0755));
    }
}

// ServerBin: the system's helpers (cups-exec runs every filter), and in
// filter/ copies of dotfilter and the programs it finds beside itself.
void serverbin(const std::string& base) {
    // filter is left out of the links: mkdirs has made it a real directory, so the copies below
    // land there and not in the system's own.
    for (const char* d : {"backend", "daemon", "monitor", "notifier", "cgi-bin", "driver"})
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + d, base + "/bin/" + d);
    for (const char* p : {"dotfilter", "tshdrv", "epsdrv", "necdrv", "dotpreview"}) {
        std::string from = std::string(DRV_FILTERBIN) + "/" + p, to = base + "/bin/filter/" + p;
        if (!fs::exists(from)) continue;
        fs::copy_file(from, to);
        fs::permissions(to, fs::perms(0755));
    }
}

// DataDir: the system's, except that the MIME types are only CUPS's own
// and ours, installed where `cmake --install` puts them; no conversions of
// other filters that this ServerBin does not have.
void datadir(const std::string& base) {
    // mime is a real directory made by mkdirs, so the entries put into it below do not touch the
    // system's.
    for (const auto& e : fs::directory_iterator("/usr/share/cups"))
        if (e.path().filename() != "mime")
            fs::create_symlink(e.path(), base + "/data/" + e.path().filename().string());
    fs::create_symlink("/usr/share/cups/mime/mime.types", base + "/data/mime/mime.types");
    fs::copy_file(std::string(DRV_FILTERSRC) + "/dotmatrix.types",
                  base + "/data/mime/dotmatrix.types");
}

// The font cache of the scheduler's jobs, as cmake --install makes it.
void makecache(const std::string& base) {
    // Root created the directory, so without the change of owner the jobs, which run as lp, could
    // not write their fonts into it.
    if (chown((base + "/texmfvar").c_str(), lpuid, lpgid) != 0) {}
}

// Both files are closed when the function returns, so they are complete on disk before launch
// starts the scheduler. FileDevice Yes is what lets a queue print to a file: address, and SetEnv
// hands the font cache to the filters, which do not simply inherit the scheduler's environment.
void configure(const std::string& b) {
    std::ofstream files(b + "/root/cups-files.conf");
    files << "User lp\nGroup lp\nSystemGroup root\n"
          << "ServerRoot " << b << "/root\nRequestRoot " << b << "/spool\nTempDir " << b
          << "/spool/tmp\n"
          << "CacheDir " << b << "/cache\nStateDir " << b << "/state\nServerBin " << b << "/bin\n"
          << "DataDir " << b << "/data\nErrorLog " << b << "/log/error_log\nAccessLog " << b
          << "/log/access_log\nPageLog " << b << "/log/page_log\nFileDevice Yes\n"
          << "SetEnv TEXMFVAR " << b << "/texmfvar\nSetEnv VARTEXFONTS " << b
          << "/texmfvar/fonts\n";
    std::ofstream conf(b + "/root/cupsd.conf");
    // The history keeps ended jobs listed, which waitjob and jobstatus rely on to find a job after
    // it has finished.
    conf << "Listen " << b << "/cups.sock\nLogLevel info\nBrowsing No\nWebInterface No\n"
         << "DefaultAuthType None\nPreserveJobHistory Yes\n";
}

void launch(privatecupsd& c) {
    // Taken before the fork so that the child can compare it with getppid. If the test program
    // died before prctl took effect, no signal would ever come, and the changed parent is the only
    // sign of it.
    pid_t parent = getpid();
    c.pid = fork();
    if (c.pid != 0) return;
    // The scheduler ends with the test program, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    std::string out = c.base + "/log/cupsd.out";
    // The first open empties the file and the second appends to it. startcupsd quotes this file in
    // why when the scheduler does not come up.
    if (!freopen(out.c_str(), "w", stdout) || !freopen(out.c_str(), "a", stderr)) _exit(1);
    // With -f the scheduler stays in the foreground, so c.pid remains the process that running and
    // stopcupsd wait for.
    execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (c.base + "/root/cupsd.conf").c_str(), "-s",
          (c.base + "/root/cups-files.conf").c_str(), (char*)nullptr);
    _exit(127);
}

// Polls up to 300 times with 0.1 s between, so about 30 s plus the time lpstat takes. A scheduler
// that has exited ends the wait at once.
bool running(privatecupsd& c) {
    for (int t = 0; t < 300; ++t) {
        if (client("lpstat", {"-r"}).out == "scheduler is running\n") return true;
        int st;
        if (waitpid(c.pid, &st, WNOHANG) == c.pid) {
            // The child has been reaped and its number may be given to another process, so
            // stopcupsd must not signal it.
            c.pid = -1;
            return false;
        }
        usleep(100000);
    }
    return false;
}

std::string addqueues(const privatecupsd& c) {
    for (const char* p : printers) {
        // After -p, -E enables the queue and makes it accept jobs. The abort-job policy keeps the
        // queue going after a failed job, so a damaged job does not hold up the next one.
        clientrun r = client("lpadmin", {"-p", p, "-E", "-v", "file:" + device(c, p), "-P",
                                         ppdpath(p), "-o", "printer-error-policy=abort-job"});
        if (r.status != 0) return std::string("lpadmin for ") + p + " failed: " + r.out;
    }
    return "";
}

}   // namespace

// Reports through c.why instead of failing: each early return sets a reason, and an empty why at
// the end means that the scheduler answers and the queues exist. The tests look at why before they
// print.
void startcupsd(privatecupsd& c) {
    if (geteuid() != 0) {
        c.why = "cupsd runs its filters as lp only when started as root";
        return;
    }
    passwd* pw = getpwnam("lp");
    if (!pw) {
        c.why = "there is no lp user";
        return;
    }
    lpuid = pw->pw_uid;
    lpgid = pw->pw_gid;
    c.base = DRV_CUPSDIR;
    // The parent is tested because the base itself may not exist yet and is rebuilt below anyway.
    if (!lpreaches(fs::path(c.base).parent_path().string())) {
        char tmpl[] = "/tmp/dotcupsd.XXXXXX";
        c.base = mkdtemp(tmpl);
        tmpbase = true;
    }
    // Clears what an earlier run left, since the copies and links made below throw if their target
    // exists. For a mkdtemp directory it also drops the mode 0700, which would keep lp out; mkdirs
    // makes it again with 0755.
    fs::remove_all(c.base);
    mkdirs(c.base, {"", "root", "spool/tmp", "cache", "state", "log", "bin/filter", "data/mime",
                    "dev", "texmfvar"});
    serverbin(c.base);
    datadir(c.base);
    makecache(c.base);
    configure(c.base);
    c.socket = c.base + "/cups.sock";
    // Must come before running, whose lpstat would otherwise ask the system's scheduler. PRINTER
    // and LPDEST could name a default queue from the user's own environment.
    setenv("CUPS_SERVER", c.socket.c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    launch(c);
    if (!running(c)) {
        c.why = "cupsd did not start: " + readfile(c.base + "/log/cupsd.out");
        return;
    }
    c.why = addqueues(c);
}

void stopcupsd(privatecupsd& c) {
    if (c.pid > 0) {
        kill(c.pid, SIGTERM);
        int st = 0;
        // Allows 150 rounds of 0.1 s, about 15 s, for an orderly end; waitpid reaps the child as
        // soon as it has exited.
        for (int t = 0; t < 150 && waitpid(c.pid, &st, WNOHANG) == 0; ++t) usleep(100000);
        // Fails for a child already reaped by the loop, so SIGKILL goes only to a scheduler that
        // is still there.
        if (kill(c.pid, 0) == 0) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &st, 0);
        }
        c.pid = -1;
    }
    if (tmpbase) fs::remove_all(c.base);
}

std::string device(const privatecupsd& c, const std::string& printer) {
    return c.base + "/dev/" + printer + ".out";
}
std::string fontcache(const privatecupsd& c) { return c.base + "/texmfvar"; }

clientrun client(const std::string& cmd, const std::vector<std::string>& args) {
    runopts o;
    o.args = args;
    runresult r = runprog((cmd == "lpadmin" ? "/usr/sbin/" : "/usr/bin/") + cmd, o);
    // Errors are appended to the output, so running's exact comparison also requires that lpstat
    // said nothing on standard error.
    return {r.status, r.out + r.err};
}

int submit(const std::string& printer, const std::vector<std::string>& options,
           const std::string& file) {
    std::vector<std::string> args = {"-d", printer};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file);
    clientrun r = client("lp", args);
    std::string head = "request id is " + printer + "-";
    if (r.out.compare(0, head.size(), head) != 0) return -1;
    // For "request id is epson-12 (1 file(s))" the head ends after the hyphen and atoi stops at
    // the space, giving 12.
    return std::atoi(r.out.c_str() + head.size());
}

std::string jobstatus(const std::string& printer, int id) {
    std::string all = client("lpstat", {"-W", "all", "-l", "-o", printer}).out;
    // The closing space keeps job 1 from matching "epson-12 ". The head must also stand at the
    // start of a line, hence the two ways of looking for it.
    std::string head = printer + "-" + std::to_string(id) + " ";
    size_t at = all.compare(0, head.size(), head) == 0 ? 0 : all.find("\n" + head);
    if (at == std::string::npos) return "";
    if (all[at] == '\n') ++at;
    size_t end = at;
    // Moves the end forward over each following line that begins with a tab, as those belong to
    // the same job; the next job's line starts at the margin.
    do end = all.find('\n', end + 1);
    while (end != std::string::npos && end + 1 < all.size() && all[end + 1] == '\t');
    return all.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string waitjob(const std::string& printer, int id) {
    std::string head = printer + "-" + std::to_string(id) + " ";
    // 1200 rounds of 0.1 s make the two minutes; the lpstat calls come on top.
    for (int t = 0; t < 1200; ++t) {
        std::string done = client("lpstat", {"-W", "completed", "-o", printer}).out;
        if (done.compare(0, head.size(), head) == 0 || done.find("\n" + head) != std::string::npos)
            return "completed";
        if (jobstatus(printer, id).find("job-completed-with-errors") != std::string::npos)
            return "stopped";
        usleep(100000);
    }
    return "timeout";
}

std::vector<std::string> joblog(const privatecupsd& c, const std::string& log, int id) {
    // A log that does not exist yet counts as empty, so the caller gets no lines rather than an
    // error.
    std::string text = fileexists(c.base + "/log/" + log) ? readfile(c.base + "/log/" + log) : "";
    std::string tag = "[Job " + std::to_string(id) + "] ";
    std::vector<std::string> found;
    for (const auto& l : lineswith(text, "")) {
        // A page log line: printer, user, job id, then the page's facts.
        size_t a = l.find(' '), b = a == std::string::npos ? a : l.find(' ', a + 1);
        // tag.size() - 6 is the length of the id and one space: for job 12 the tag has 9
        // characters, leaving 3 for "12 ". In "epson root 12 ..." b is 10 and the comparison
        // starts at 11.
        bool page = b != std::string::npos &&
                    l.compare(b + 1, tag.size() - 6, std::to_string(id) + " ") == 0;
        if (log == "page_log" ? page : l.find(tag) != std::string::npos) found.push_back(l);
    }
    return found;
}
