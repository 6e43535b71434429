// Ctrl-C, SIGTERM and SIGHUP while "bmap.tmp" exists: the file is removed
// and the process ends with status 128 + the signal number.
#pragma once
#include <csignal>

void catchsignals();                  // installs the handlers (once per run)
void blocksignals(sigset_t* saved);   // holds them off while the store changes hands
void restoresignals(const sigset_t* saved);
