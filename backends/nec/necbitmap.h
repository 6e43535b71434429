// necdrv's page bitmap: 1980 rows of 90 words, the whole page in memory.
// getbmap, clearbmap and rd_bitmap are the back-end operations of
// core/device/backend.h; the rest serve the printer output and the clean-up.
#pragma once
#include <cstdint>

// Row y, word xw, for reading only. Rows or words outside the page read as 0.
const uint32_t* rd_prtrow(int16_t y, int16_t xw);

// Row y was not handed out for drawing since the last clear, so it is blank.
bool rowuntouched(int16_t y);

// Clears the rows of a page that `drawn` marks, and the marks. Only
// the rows handed out for drawing since the last clear can hold ink, so a
// blank page costs nothing; each run of drawn rows (a line of text, a rule)
// is cleared at once, undrawn marks are passed eight at a time.
void clearrows(uint32_t* page, bool* drawn);

// Frees the pages; afterwards the next getbmap makes the store afresh.
void closebmap();
