// Diagnostics: fatal errors, warnings, the page-counter text, traced opens and
// the lazily created log file.
#pragma once
#include <cstdio>
#include <string>

struct logstate {
    std::string logpath;     // empty until dviinit names it
    FILE* logstream;         // open log, or null
};
extern logstate lg;

[[noreturn]] void fatalerr(const std::string& msg);
void warnmsg(const std::string& msg);
const char* cntrstr();
void tracopen(FILE* stream, const std::string& name, const char* mode);
void tracopen(bool ok, const std::string& name, const char* mode);   // for handles
void replaylog();            // cleanexit step 1
