#include "core/base/inflight.h"

#include "core/base/behind.h"

namespace {
bool inflight = false;   // the main thread's: a page was handed over
bool failed = false;     // the job's, read once it has ended
bool released = false;   // the drawing has turned from the page in flight
}   // namespace

void behindpage(void (*job)()) {
    inflight = true;
    failed = false;
    released = false;
    behindrun(job);
}

bool pageinflight() { return inflight; }

bool turnowed() { return inflight && !released; }

void releasepage() { released = true; }

void failpage() { failed = true; }

bool waitpage() {
    if (!inflight) return false;
    behindwait();
    inflight = false;
    bool f = failed;
    failed = false;
    return f;
}
