// necdrv's page bitmap: 1980 rows of 90 words, cut into 44 blocks of 45 rows
// that the temporary file "bmap.tmp" has room for. By default every block
// stays in memory and the file, made and locked for the run, receives
// nothing; with fewer buffers (nb.nbufs) blocks move through it.
// getbmap, clearbmap and rd_bitmap are the back-end operations of
// core/device/backend.h; the rest serve the printer output and the clean-up.
#pragma once
#include <cstdint>

extern const char* const BMAPNAME;   // "bmap.tmp", in the current directory

// Writes the buffers drawn into to their file slots; no block stays resident.
// A resident page has nothing to write and stays.
void flushbmap();

// Row y, word xw, for reading only, after flushbmap: a replaced buffer is
// dropped without being written; valid until the next call. Rows or words outside the page read as 0.
const uint32_t* rd_prtrow(int16_t y, int16_t xw);

// The resident page's row y was not handed out for drawing since the last
// clear, so it is blank; false when that is not known (the moving window).
bool rowuntouched(int16_t y);

// Clears the rows of a resident page that `drawn` marks, and the marks. Only
// the rows handed out for drawing since the last clear can hold ink, so a
// blank page costs nothing; each run of drawn rows (a line of text, a rule)
// is cleared at once, undrawn marks are passed eight at a time.
void clearrows(uint32_t* page, bool* drawn);

// Closes and (when it is a regular file) removes "bmap.tmp" and frees the
// buffers; afterwards the next getbmap creates the store afresh.
void closebmap();
