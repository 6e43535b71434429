// Opening and closing one DVI file with its output file.
#pragma once

void dviinit(const char* name);
void dviterm();

// For the back ends' devclean: closes every file the core still holds open
// (font files, the DVI file, the output file, the log file when logging).
void closecorefiles();
