// Ctrl-C, SIGTERM and SIGHUP end the run at once, but never leave the
// temporary bitmap file behind or the terminal without echo.
#pragma once

void catchsigs();                 // installs the handlers (once per run)
void sigtemp(const char* path);   // the file a signal removes; null: none
void holdsigs();                  // the three signals wait until letsigs
void letsigs();
