// Per-document state of the DVI file being processed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int MAXPAGE = 999;

struct dvistate {
    std::string dvidir, dvibase, dviext, dvipath, outpath;
    FILE* dvistream;
    FILE* outstream;
    int16_t hhorigin, vvorigin;        // page origin in pixels
    uint32_t dvinum, dviden, dvimag;   // from the postamble
    double conv;                       // horizontal pixels per DVI unit
    int32_t bopaddr[MAXPAGE];
    int16_t totpages;
    int16_t gfpos, pkpos, pxlpos;      // font format ranks from FONTLIST
};
extern dvistate dv;
