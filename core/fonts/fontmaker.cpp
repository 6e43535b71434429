// Each font is made in a child process forked from the run, so that it
// takes the run's own route (kpathsea set up in the printer's mode, the map
// file read) without a thread touching kpathsea, which is not made for
// threads. The child's standard output and error go to an unlinked file,
// read back when it ends; the path it made comes back in another.
#include "core/fonts/fontmaker.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "core/base/buildconst.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runend.h"
#include "core/base/switchstate.h"

namespace {

using clock_ = std::chrono::steady_clock;

struct running {
    makejob* job = nullptr;
    pid_t pid = -1;
    FILE* transcript = nullptr;
    FILE* result = nullptr;
    clock_::time_point start;
};

std::string readback(FILE* f) {
    std::string text;
    if (!f) return text;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

// The child: its output to the transcript, the path made to the result.
[[noreturn]] void child(running& r) {
    childend();
    int fd = fileno(r.transcript);
    dup2(fd, 1);
    dup2(fd, 2);
    std::string path = r.job->make();
    std::fputs(path.c_str(), r.result);
    std::fflush(r.result);
    std::fflush(stderr);
    _exit(path.empty() ? 1 : 0);
}

bool start(running& r) {
    r.transcript = std::tmpfile();
    r.result = std::tmpfile();
    r.start = clock_::now();
    if (r.transcript && r.result) {
        std::fflush(nullptr);   // nothing buffered is written twice
        r.pid = fork();
        if (r.pid == 0) child(r);
    }
    return r.pid > 0;
}

std::string resolution(const makejob& j) {
    if (j.xdpi == j.ydpi) return strfmt("%d dpi", j.xdpi);
    return strfmt("%dx%d dpi", j.xdpi, j.ydpi);
}

// One line for the font on the screen and in the log, the transcript in
// the log (and on the screen under -d4).
void finish(running& r, bool failed) {
    makejob& j = *r.job;
    std::string said = readback(r.transcript);
    j.path = readback(r.result);
    if (failed) j.path.clear();
    j.seconds = std::chrono::duration<double>(clock_::now() - r.start).count();
    std::string line =
        strfmt("making %s for %s (%s)... ", j.name.c_str(), bc.mfmode, resolution(j).c_str()) +
        (j.path.empty() ? strfmt("failed, %.1f s", j.seconds) : strfmt("%.1f s", j.seconds));
    if (!sw.quiet) std::fputs((line + "\r\n").c_str(), stderr);
    if (sw.debug & DBG_MAKERS) std::fputs(said.c_str(), stderr);
    logtext(line + "\r\n" + said);
}

// A job that could not get a child of its own is made in the run itself,
// its makers then speaking on the screen.
void inline_(running& r) {
    if (r.transcript) std::fclose(r.transcript);
    if (r.result) std::fclose(r.result);
    r.transcript = r.result = nullptr;
    r.job->path = r.job->make();
    r.job->seconds = std::chrono::duration<double>(clock_::now() - r.start).count();
}

bool done(running& r) {
    int status = 0;
    pid_t got = waitpid(r.pid, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR)) return false;
    // Without a status (SIGCHLD ignored by the invoker: the child is gone
    // unseen) the path it wrote tells.
    finish(r, got == r.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0));
    return true;
}

}   // namespace

int makerlimit() {
    int n = std::atoi(sw.makejobs.c_str());
    if (n >= 1) return n;
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return CPU_COUNT(&cpus);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void makeall(std::vector<makejob>& jobs) {
    std::vector<running> busy;
    size_t next = 0;
    int limit = makerlimit();
    while (next < jobs.size() || !busy.empty()) {
        while (int(busy.size()) < limit && next < jobs.size()) {
            running r;
            r.job = &jobs[next++];
            if (start(r))
                busy.push_back(r);
            else
                inline_(r);
        }
        size_t before = busy.size();
        for (size_t i = 0; i < busy.size();)
            if (done(busy[i]))
                busy.erase(busy.begin() + long(i));
            else
                ++i;
        if (busy.size() == before) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string makeone(makejob job) {
    std::vector<makejob> one{std::move(job)};
    makeall(one);
    return one[0].path;
}
