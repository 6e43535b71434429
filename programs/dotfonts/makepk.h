// One font made into the TEXFONTS layout: METAFONT in the program's mode,
// then gftopk, each run from an argument vector (no shell).
#pragma once
#include <string>

// DIR/<dpi>/<name>.pk; empty on success, else why not.
std::string makepk(const std::string& dir, const std::string& name, int dpi);
// A font name that may be handed to METAFONT and become a file name:
// a plain name (validfontname) of letters, digits, "-", "_" and "." only.
bool makeablename(const std::string& name);
