// The log file's state, and its replay at the end of a failed run.
#include "core/base/logfile.h"

#include "core/base/runstate.h"
#include "core/base/switchstate.h"

logstate lg;

void resetlog() { lg = logstate{}; }

void setlogpath(const std::string& path) { lg.logpath = path; }

void endlog() {
    if (sw.logging && lg.logstream != nullptr) std::fclose(lg.logstream);
    lg.logstream = nullptr;
}

void replaylog() {
    if (run.runstatus == 0 || !sw.logging || lg.logstream == nullptr) return;
    std::fflush(lg.logstream);
    std::rewind(lg.logstream);
    int c;
    while ((c = std::getc(lg.logstream)) != EOF) std::putc(c, stderr);
    std::fclose(lg.logstream);
    lg.logstream = nullptr;
}
