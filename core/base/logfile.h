// The log file of the run: named beside the output of each DVI file,
// created by the first diagnostic that needs it (core/base/messages.h).
#pragma once
#include <cstdio>
#include <string>

struct logstate {
    std::string logpath;         // empty until dviinit names it
    FILE* logstream = nullptr;   // open log, or null
};
extern logstate lg;

// After a fatal error, the log is shown again on the screen and closed, so
// that every warning of the run stands next to the fatal report.
void replaylog();
