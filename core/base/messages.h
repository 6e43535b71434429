// Diagnostics: fatal errors, warnings, the page-counter text, traced opens and
// the lazily created log file.
#pragma once
#include <cstdio>
#include <string>

#include "core/base/fault.h"
#include "core/base/logfile.h"

// "PGM: FATAL--msg" and the page counters to the screen and the log, then
// the end of the run (cleanexit) with status 1. Never returns.
[[noreturn]] void fatalerr(const std::string& msg);
[[noreturn]] void fatalerr(const char* msg);   // allocates nothing on its way out
// The same for a fault a reader of the core found, with the fault's status.
[[noreturn]] void fatalerr(const fault& f);

// msg to the screen and the log, with the page counters once a DVI file is
// open. Returns, unless the log cannot be created: that fault is thrown, to
// end the run where the front catches it.
void warnmsg(const std::string& msg);
void closingmsg(const std::string& msg);   // the run's last line, screen and log
// text to the log alone, as it stands (a font maker's transcript); the log
// is made for it if need be, said on the screen unless -q.
void logtext(const std::string& text);

// The TeX counters of the current page, "c0.c1...", up to the last non-zero
// one; a static buffer, valid until the next call.
const char* cntrstr();

// Under -d8 (success) and -d16 (failure) the open is shown on the screen.
void tracopen(FILE* stream, const std::string& name, const char* mode);
void tracopen(bool ok, const std::string& name, const char* mode);   // for handles

// Where the traces that belong on the standard output go: there, unless the
// printer stream itself goes to the standard output (necdrv with
// NECPRINTER=-), which a trace line would corrupt; then to the standard error.
FILE* tracefile();
void stdouttaken();   // the printer stream has the standard output
