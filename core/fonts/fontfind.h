// Font file names: templates, format order, magnification walk, substitution.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/fonts/fontsource.h"

struct font_entry;

// Candidate file names of one font at magnification number m, in FONTLIST
// order, one per format that FONTLIST names.
std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m);
// The indices of the magnification family in the order the walk tries
// them from i0: i0, then its neighbours outwards, the lower one first.
std::vector<int> walkorder(int i0);
// The first candidate that opens, or null; err is EMFILE or ENFILE when the
// walk stopped for want of file handles (0 otherwise).
FILE* fontwalk(font_entry* f, int& err);
