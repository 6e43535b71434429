// Opening and closing one DVI file with its output file.
#pragma once
#include <cstdint>
#include <string>

void dviinit(const char* name);
std::string dvipathof(const std::string& arg);   // the DVI file a command-line word names
void dviterm();

// For the back ends' devclean: closes every file the core still holds open
// (font files, the DVI file, the output file, the log file when logging).
void closecorefiles();

// The DVI argument cut into its directory (through the last '/', else the
// last '\'), its base name and its extension (from the last '.' after the
// directory).
void splitname(const std::string& arg, std::string& dir, std::string& base, std::string& ext);

// An offset in inches as whole pixels, truncated toward zero, kept in 16 bits.
int16_t offsetpx(double inches, int dpi);
