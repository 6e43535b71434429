// The operations that every back end supplies to the shared core. Each
// program links exactly one back end (backends/toshiba, epson or nec).
#pragma once
#include <cstdint>

// How a back end lays out the page bitmap it prints from; the core keeps the
// page (core/render/pagebitmap.h). Row 0 is the bottom line of the page.
struct pagegeom {
    int16_t rows;       // rows the drawing reaches: 0 to rows - 1
    int16_t stride;     // words from one row to the next
    int16_t lastword;   // highest word a row access may name (the row's last, or one past it)
    bool refuseoff;     // an access outside the page ends the run (else its ink is lost)
};
extern const pagegeom devpage;   // the back end's page

void devsetup();   // once per DVI file, before its first page
void prtbmap();    // prints the page being drawn; the bitmap is unchanged
void devend();     // end of a document
[[noreturn]] void devclean(
    int16_t status);   // closes every file, gives up the store, then endrun(status)
