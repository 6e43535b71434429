// Font file names: templates, format order, magnification walk, substitution.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct font_entry;

// The substitution file of the run: looked for at the first lookup, kept
// open and rewound for every later one; subon goes off for the rest of the
// run when none of its names opens.
struct substate {
    bool subon = true;
    FILE* subfile = nullptr;
    std::string subpath;      // the name under which subfile was opened
};
extern substate sb;

// Candidate file names of one font at magnification number m, in FONTLIST
// order, one per format that FONTLIST names.
std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m);
int fontdpi(int m);               // the dots per inch of GF and PK names for m
bool fontsub(const char* name, int m, std::string& newname, int& newmag);
FILE* fontwalk(font_entry* f);    // the first candidate that opens, or null
void closesubfile();              // at the end of the run
