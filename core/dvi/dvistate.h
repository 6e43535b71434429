// Per-document state of the DVI file being processed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The most pages the table holds: every page that the 16-bit page numbers
// of -o can name.
constexpr int MAXPAGE = 32767;

struct dvistate {
    std::string dvidir, dvibase, dviext, dvipath, outpath;
    FILE* dvistream;
    FILE* outstream;
    int16_t hhorigin, vvorigin;        // page origin in pixels
    uint32_t dvinum, dviden, dvimag;   // from the postamble
    double conv;                       // horizontal pixels per DVI unit
    std::vector<int32_t> bopaddr;      // bop of each page in file order, as many as the file has
    int16_t totpages;
    int16_t gfpos, pkpos, pxlpos;      // font format ranks from FONTLIST
};
extern dvistate dv;
