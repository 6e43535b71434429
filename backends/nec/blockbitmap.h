// necdrv's page bitmap: 1980 rows of 90 words in the temporary file
// "bmap.tmp", cut into 44 blocks of 45 rows, four of them cached in memory.
// getbmap, clearbmap and rd_bitmap are the back-end operations of
// core/device/backend.h; the rest serve the printer output and the clean-up.
#pragma once
#include <cstdint>

extern const char* const BMAPNAME;   // "bmap.tmp", in the current directory

// Writes the buffers drawn into to their file slots; no block stays resident.
void flushbmap();

// Row y, word xw, for reading only, after flushbmap: a replaced buffer is
// dropped without being written. Rows or words outside the page read as 0.
const uint32_t* rd_prtrow(int16_t y, int16_t xw);

// Closes and (when it is a regular file) removes "bmap.tmp" and frees the
// buffers; afterwards the next getbmap creates the store afresh.
void closebmap();
