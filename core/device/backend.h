// A printer's back end as the shared core sees it: a value that each
// program's main hands to the run (drvmain), with the layout of the page it
// prints from and its operations. The core calls a back end only through
// the record of the run (dev), so it is one library for every program, the
// tests and the fuzz targets.
#pragma once
#include <cstdint>

struct buildconst;   // core/base/buildconst.h

// How a back end lays out the page bitmap it prints from; the core keeps the
// page (core/render/pagebitmap.h). Row 0 is the bottom line of the page.
struct pagegeom {
    int16_t rows;       // rows the drawing reaches: 0 to rows - 1
    int16_t stride;     // words from one row to the next
    int16_t lastword;   // highest word a row access may name (the row's last, or one past it)
    bool refuseoff;     // an access outside the page ends the run (else its ink is lost)
};

struct backend {
    pagegeom page;
    void (*setup)();                 // once per DVI file, before its first page
    void (*print)();                 // prints the page being drawn; the bitmap is unchanged
    void (*end)();                   // end of a document
    void (*clean)(int16_t status);   // closes every file, gives up the page, then endrun(status)
    const buildconst* consts;        // the program's build constants, read by the core as `bc`
};

// The back end of the run, as the run's front binds it (bindrecord,
// core/front/bindrecord.h, which binds its build constants too).
void usebackend(const backend& b);
const backend& dev();
