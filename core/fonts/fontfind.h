// Font file names: templates, format order, magnification walk, substitution.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct font_entry;

std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m);
bool fontsub(const char* name, int m, std::string& newname, int& newmag);
FILE* fontwalk(font_entry* f);    // the first candidate that opens, or null
void closesubfile();              // at the end of the run
