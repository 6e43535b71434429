// The second thread that prints pages behind the drawing: jobs end before
// the wait returns, one after another, and a fork in the middle of a job
// (mktexpk started by kpathsea, a death test) leaves the child a working
// second thread of its own rather than a wait that never ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/base/behind.h"

namespace {

std::atomic<int> ran{0};

void slowjob() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ran.fetch_add(1);
}

void quickjob() { ran.fetch_add(100); }

TEST(Behind, EachJobEndsBeforeTheWaitReturns) {
    ran = 0;
    for (int k = 1; k <= 3; ++k) {
        behindrun(slowjob);
        behindwait();
        EXPECT_EQ(ran.load(), k);
    }
    behindwait();   // nothing in flight: returns at once
    EXPECT_EQ(ran.load(), 3);
}

TEST(Behind, AForkWaitsForTheJobAndTheChildHasItsOwnThread) {
    ran = 0;
    behindrun(slowjob);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The job ended before the fork: the child's copy of the count has it.
        int before = ran.load();
        behindrun(quickjob);
        behindwait();
        _exit(before == 1 && ran.load() == 101 ? 0 : 1);
    }
    int st = 0;
    pid_t done = 0;
    for (int ms = 0; ms < 5000 && (done = waitpid(pid, &st, WNOHANG)) == 0; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        FAIL() << "the child hung";
    }
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    behindwait();
    EXPECT_EQ(ran.load(), 1);
}

}   // namespace
