// Running the printer program: an argument vector, no shell, its screen
// output read as CUPS messages while it runs; a termination signal to the
// filter (CUPS's cancel) is passed on to it.
#pragma once
#include <csignal>
#include <string>
#include <vector>

#include "filter/progmsgs.h"

struct progrun {
    std::string path;                // the program's file
    std::vector<std::string> argv;   // argv[0] is the program's name
    std::vector<std::string> env;    // NAME=value, the whole environment
    std::string dir;                 // its current directory
    std::string outpath;             // its standard output; empty: /dev/null
};

// Set by the filter's handler of SIGTERM, SIGINT, SIGHUP and SIGQUIT.
extern volatile sig_atomic_t stopsignal;
void catchstops();   // installs the handler (no SA_RESTART)

// Runs the program to its end and returns its exit status, or 128 plus the
// signal that ended it, or -1 when it could not be started. Its messages
// are written as they come.
int runprogram(const progrun& r, progmsgs& m);

// The CUPS message lines gathered so far, onto standard error.
void flushmsgs(progmsgs& m);
