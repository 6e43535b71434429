// The Epson 9-pin printer stream: every 24-row band of the page bitmap in
// three passes of 8 pins, 1/216 inch apart, at 240 dots per inch across.
#pragma once
#include <cstdint>

constexpr int PAGECOLS = 1920;    // pixel columns of a printed line
constexpr int BANDROWS = 24;      // bitmap rows per band
constexpr int FIRSTBAND = 2375;   // top row of the first band (page line 1)

struct epsprint {
    int16_t pendfeed;   // paper advance owed, in 1/216 inch
};
extern epsprint ep;

void outpass(const uint8_t* pass);   // one pass of 1920 graphics bytes, right end trimmed
void outfeed(int16_t n);             // n > 0: owe n/216 inch more; 0: send what is owed
// A page is gathered in memory and written whole at its end; one that a
// fatal error cuts short leaves what it gathered to the output stream, so the
// file ends as it would have with the stream's own buffer.
void flushpage();

// The page's stream to the output file, from the store (buf null) or from
// buf, a page whose rows lo to hi alone were drawn. False when
// the disk is full.
bool printpage(const uint32_t* buf, int lo, int hi);

// The end of the run when the disk is full.
[[noreturn]] void diskfull();
