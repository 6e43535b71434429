// The log file of the run: named beside the output of each DVI file,
// created by the first diagnostic that needs it (core/base/messages.h).
#pragma once
#include <cstdio>
#include <string>

struct logstate {
    std::string logpath;         // empty until a DVI file names it (setlogpath)
    FILE* logstream = nullptr;   // open log, or null
};
extern logstate lg;

// The state is this file's and messages.cpp's to write; the layers above
// name the log and close it through these two.
void resetlog();                            // no log named, none open
void setlogpath(const std::string& path);   // the log of the DVI file opened, not yet created
void endlog();                              // the log closed, when logging

// After a fatal error, the log is shown again on the screen and closed, so
// that every warning of the run stands next to the fatal report.
void replaylog();
