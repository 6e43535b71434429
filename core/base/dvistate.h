// Per-document state of the DVI file being processed: read by every layer
// that reads the file or places something on its pages.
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
    FILE* dvistream = nullptr;
    FILE* outstream = nullptr;
    int outslot = -1;                              // the output's stream as replace.h knows it
    int16_t hhorigin = 0, vvorigin = 0;            // page origin in pixels
    uint32_t dvinum = 0, dviden = 0, dvimag = 0;   // from the postamble
    double conv = 0;                               // horizontal pixels per DVI unit
    double vconv = 0;                              // vertical pixels per DVI unit
    std::vector<int32_t> bopaddr;   // bop of each page in file order, as many as the file has
    int16_t totpages = 0;
};
extern dvistate dv;

void resetdv();   // no DVI file: as at the start of a run
