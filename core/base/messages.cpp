// Diagnostics go to the screen (standard error) and, once a DVI file is being
// processed, to a log file beside its output. The log is created by the first
// diagnostic that needs it and replayed to the screen after a fatal error, so
// the user sees every warning of the run again next to the fatal report.
#include "core/base/messages.h"

#include <cstdint>
#include <new>

#include "core/base/fileopen.h"
#include "core/base/msgfmt.h"
#include "core/base/runend.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"

static void screen(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

static std::string counterline() {
    return strfmt("Current TeX page counters: [%s]\r\n", cntrstr());
}

// Opens the log when a diagnostic needs it and it does not exist yet.
// Returns false only when the open was tried and failed.
static bool createlog(bool say = true) {
    if (!sw.logging || lg.logstream != nullptr || lg.logpath.empty()) return true;
    lg.logstream = openfile(lg.logpath, "w+");
    tracopen(lg.logstream, lg.logpath, "w+");
    if (lg.logstream == nullptr) return false;
    if (say) screen(strfmt("[Log file [%s] created]\r\n", lg.logpath.c_str()));
    return true;
}

static void logwrite(const std::string& text) {
    if (sw.logging && lg.logstream != nullptr)
        std::fwrite(text.data(), 1, text.size(), lg.logstream);
}

void warnmsg(const std::string& msg) {
    bool made = createlog();
    logwrite("\r\n" + msg + "\r\n" + counterline());
    if (!made) fail(strfmt("Cannot open log file [%s]", lg.logpath.c_str()));
    screen("\r\n" + msg + "\r\n");
    if (!lg.logpath.empty()) screen(counterline());
}

// A log that cannot be made loses the transcript only: the next warning
// reports it.
void logtext(const std::string& text) {
    createlog(!sw.quiet);
    logwrite(text);
}

// Without the page counters: it speaks of the whole run.
void closingmsg(const std::string& msg) {
    createlog();
    logwrite("\r\n" + msg + "\r\n");
    screen("\r\n" + msg + "\r\n");
}

// The fatal report allocates nothing: it may be the answer to memory that
// ran out. It is written in pieces, each straight from where it lies.
static void report(FILE* to, const char* msg) {
    const char* const pieces[] = {"\r\n",
                                  run.pgmname.c_str(),
                                  ": FATAL--",
                                  msg,
                                  "\r\nCurrent TeX page counters: [",
                                  cntrstr(),
                                  "]\r\n"};
    for (const char* p : pieces) std::fputs(p, to);
}

static bool fatallog() {
    try {
        return createlog();
    } catch (const std::bad_alloc&) {
        return false;   // the name could not even be formed: no log this time
    }
}

[[noreturn]] static void fatalend(const char* msg, int status) {
    if (!fatallog()) {
        std::fputs("Cannot open log file [", stderr);
        std::fputs(lg.logpath.c_str(), stderr);
        std::fputs("]\r\n", stderr);
    }
    if (sw.logging && lg.logstream != nullptr) report(lg.logstream, msg);
    report(stderr, msg);
    std::fputs("\r\n", stderr);
    run.runstatus = (int16_t)status;
    cleanexit();
}

void fatalerr(const char* msg) { fatalend(msg, 1); }

void fatalerr(const std::string& msg) { fatalend(msg.c_str(), 1); }

void fatalerr(const fault& f) { fatalend(f.why(), f.status); }

// Counters 0 to the last non-zero one, joined by dots; counter 0 always shown.
const char* cntrstr() {
    static char text[10 * 12 + 1];
    int last = 0;
    for (int k = 9; k >= 1; --k)
        if (run.texcount[k] != 0) {
            last = k;
            break;
        }
    size_t len = 0;
    for (int k = 0; k <= last; ++k)
        len += (size_t)std::snprintf(text + len, sizeof text - len, k ? ".%ld" : "%ld",
                                     (long)run.texcount[k]);
    return text;
}

void tracopen(FILE* stream, const std::string& name, const char* mode) {
    tracopen(stream != nullptr, name, mode);
}

void tracopen(bool ok, const std::string& name, const char* mode) {
    if (ok && (sw.debug & DBG_OPENOK))
        screen(strfmt("%%Open [%s] mode [%s]--[OK]\r\n", name.c_str(), mode));
    if (!ok && (sw.debug & DBG_OPENFAIL))
        screen(strfmt("%%Open [%s] mode [%s]--[FAILED]\r\n", name.c_str(), mode));
}

static bool outtaken = false;

void stdouttaken() { outtaken = true; }

FILE* tracefile() { return outtaken ? stderr : stdout; }
