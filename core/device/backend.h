// The operations that every back end supplies to the shared core. Each
// program links exactly one back end (backends/toshiba, epson or nec).
#pragma once
#include <cstdint>

void devsetup();                              // once per DVI file, before its first page
void getbmap();                               // creates the store on the first call of the run
void clearbmap();                             // every pixel 0
uint32_t* rd_bitmap(int16_t y, int16_t xw);   // word xw of row y, valid until the next call
void prtbmap();                               // prints the page; the bitmap is unchanged
void devend();                                // end of a document
[[noreturn]] void devclean(
    int16_t status);   // closes every file, gives up the store, then endrun(status)
