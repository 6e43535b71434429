#include "core/base/behind.h"

#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "core/base/sigclean.h"

namespace {

// Shared with the second thread under `lock`, except `busy`, which the
// signal handler reads as well.
struct worker {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake = PTHREAD_COND_INITIALIZER;   // a job was given
    pthread_cond_t done = PTHREAD_COND_INITIALIZER;   // the job ended
    void (*job)() = nullptr;
    bool started = false;
    std::atomic<bool> busy{false};
};
// Nothing in it has a destructor: the thread may still wait on it while the
// process exits.
worker w;
static_assert(std::atomic<bool>::is_always_lock_free, "read inside a signal handler");

thread_local bool onworker = false;
bool allowed = false;

void* loop(void*) {
    onworker = true;
    pthread_mutex_lock(&w.lock);
    for (;;) {
        while (w.job == nullptr) pthread_cond_wait(&w.wake, &w.lock);
        void (*job)() = w.job;
        pthread_mutex_unlock(&w.lock);
        job();
        pthread_mutex_lock(&w.lock);
        w.job = nullptr;
        w.busy.store(false, std::memory_order_release);
        pthread_cond_broadcast(&w.done);
    }
}

// Inside a signal handler: only the atomic flag and nanosleep. On the second
// thread itself (a file-size signal from its own write) there is nothing to
// wait for.
// The wait is measured by the clock, not by counting the ticks: each sleep
// lasts longer than asked, and 5000 of them came to over 6 seconds.
void waitinsignal() {
    if (onworker) return;
    struct timespec tick = {0, 1000000}, start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (w.busy.load(std::memory_order_acquire)) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        long long ns = (now.tv_sec - start.tv_sec) * 1000000000LL + (now.tv_nsec - start.tv_nsec);
        if (ns >= BEHINDWAIT * 1000000000LL) return;
        nanosleep(&tick, nullptr);
    }
}

// A fork comes between jobs, with the lock held so that the child's copy of
// it is free; the child has no second thread and starts its own if it needs
// one.
void beforefork() {
    behindwait();
    pthread_mutex_lock(&w.lock);
}
void inparent() { pthread_mutex_unlock(&w.lock); }
void inchild() {
    pthread_mutex_unlock(&w.lock);
    pthread_cond_init(&w.wake, nullptr);
    pthread_cond_init(&w.done, nullptr);
    w.started = false;
    w.job = nullptr;
    w.busy.store(false);
}

// The ending signals stay with the main thread, which cleans up; a write of
// the second thread that passes the file-size limit still raises its signal
// there, as it would in the main thread.
bool start() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        pthread_atfork(beforefork, inparent, inchild);
        std::atexit(behindwait);
        sigfirst(waitinsignal);
        watchsigs();   // so that a signal waits for the job even where nothing else is cleaned up
    }
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, 1 << 18);
    pthread_t t;
    w.started = pthread_create(&t, &attr, loop, nullptr) == 0;
    pthread_attr_destroy(&attr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return w.started;
}

}   // namespace

bool behindfile(int fd) {
    struct stat out, screen;
    if (fd < 0 || fstat(fd, &out) != 0 || !S_ISREG(out.st_mode)) return false;
    for (int other : {STDOUT_FILENO, STDERR_FILENO}) {
        if (other == fd || fstat(other, &screen) != 0) continue;
        if (screen.st_dev == out.st_dev && screen.st_ino == out.st_ino) return false;
    }
    return true;
}

void allowbehind() { allowed = true; }

bool behindallowed() { return allowed; }

void behindrun(void (*job)()) {
    if (!w.started && !start()) {
        job();
        return;
    }
    pthread_mutex_lock(&w.lock);
    w.job = job;
    w.busy.store(true, std::memory_order_release);
    pthread_cond_signal(&w.wake);
    pthread_mutex_unlock(&w.lock);
}

void behindwait() {
    if (!w.started) return;
    pthread_mutex_lock(&w.lock);
    while (w.job != nullptr) pthread_cond_wait(&w.done, &w.lock);
    pthread_mutex_unlock(&w.lock);
}
