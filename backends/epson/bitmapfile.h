// epsdrv's page bitmap: 2377 addressable rows of 60 words kept in a temporary
// file, seen through a memory window of consecutive rows. By default the
// window holds every row of the file, so a page is drawn and printed in
// memory and never moves through the file; a narrower window (bm.winrows,
// set before the store is made, or setwindow) moves along the file as the
// page is drawn and printed.
//
// Temporary file layout: 2500 rows of 240 bytes, no header, no trailer; row r
// at byte 240 * r; every word a little-endian 32-bit value, bit 31 the
// leftmost pixel of its 32 columns. Rows 2377 to 2499 are never addressed;
// they exist so that a window placed at the highest row stays inside the file.
#pragma once
#include <cstdint>
#include <string>

#include "core/front/tempfile.h"

constexpr int ROWBYTES = 240;   // one row of 60 words
constexpr int ROWWORDS = 60;
constexpr int TOPROW = 2376;      // highest addressable row (vv = 0)
constexpr int WINROWS = 100;      // the narrow window: rows of one file block
constexpr int BLKBYTES = 24000;   // one file block: 100 rows
constexpr int SLACKWORDS = 250;   // 1000 bytes behind the window's last row
constexpr int FILEBLOCKS = 25;    // the file as blocks of 24000 bytes
constexpr int FILEROWS = FILEBLOCKS * WINROWS;
constexpr int WINBELOW = 30;   // rows kept below the requested row

struct bmapstate {
    uint32_t* bmapbuf;      // the window in host word order (winrows rows, then slack), or null
    int bmapfd;             // handle of the temporary file, -1 when none is open
    int16_t blkrow;         // first row held in the window; written back to 240 * blkrow
    int16_t blklo, blkhi;   // rows resident in the window; none when blklo > blkhi
    std::string bmapname;   // EPSBMAP or "BMAP.TMP", as given
    std::string bmapos;     // the same name as the operating system sees it
    bool removable;         // the handle is a regular file, so the run may remove it

    // How little has to move: only rows drawn into go back to the file, and
    // only rows written to the file since the clear come back from it (the
    // others are zero there). None when lo > hi.
    int16_t drawlo = 5000, drawhi = -1;   // window rows handed out for drawing since the load
                                          // (the whole window: a stretch around each)
    // The whole-page window: rows that rd_bitmap hands out straight, with
    // room for the word 60 that reaches the row above (drawlo to drawhi - 1);
    // none for the narrow window, whose every access takes the long way.
    int16_t fastlo = 5000, fasthi = -1;
    int16_t filelo = 5000, filehi = -1;   // file rows written since the last clear
    bool sized = false;                   // the whole file has been written once
    tempfile temp{};                      // the file as it was opened and locked
    int winrows = FILEROWS;               // rows the window holds, WINROWS to FILEROWS
    // The second whole-page window: while one is printed behind the drawing
    // (epsbehind.h), the next page is drawn in the other. Its stretch of
    // rows drawn when it was last the window is what its clear must zero.
    uint32_t* otherbuf = nullptr;
    int16_t otherlo = 5000, otherhi = -1;
};
extern bmapstate bm;

// From now on the window holds `rows` rows (WINROWS to FILEROWS): the rows
// drawn into the present one go to the file, and the next access loads the
// new window from it.
void setwindow(int rows);

// Row y for reading only (the printer's walk down the page): the window is
// written back first if it was drawn into, and a new one holds y as its top
// row, so that the rows below y follow without a move.
const uint32_t* rd_prtrow(int16_t y);

// Whether the whole page is in memory: no row moves through the file.
bool whole();

// Whether rows lo to hi are known to hold no ink: with the whole page in
// memory, rows outside those counted as drawn, and those read from the
// file, since the last clear. The narrow window knows no such rows.
bool rowsblank(int lo, int hi);

// Rows y - n + 1 to y (n at most bm.winrows) for reading, all resident at once: the
// address of row y; row y - k lies 60 k words before it.
const uint32_t* rd_prtrows(int16_t y, int n);
