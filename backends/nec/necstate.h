// State of necdrv's back end for the whole run: the page bitmap in memory
// and the printer port that receives the command stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int NROWS = 1980;   // rows of the page bitmap
constexpr int ROWW = 90;      // words of pixels per row
// Every row carries one spare word behind its 90 pixel words, so that the
// spill word that compositing writes one past the row (word 90) can never
// land on the next row's left edge.
constexpr int ROWSTRIDE = ROWW + 1;
constexpr int PAGEWORDS = NROWS * ROWSTRIDE;   // the whole page resident: 720,720 bytes
constexpr int PRTBUFSIZE = 1 << 20;            // bytes held before a write: a whole page, mostly

struct necstate {
    // The page bitmap, rows of ROWSTRIDE words; null before getbmap.
    uint32_t* page = nullptr;
    bool rowdrawn[NROWS];   // row handed out for drawing since the clear
    // The second page: while one is printed behind the drawing (behind), the
    // next is drawn in the other. Its rows drawn when it was last the page
    // are the ones to clear.
    uint32_t* otherpage = nullptr;
    bool otherdrawn[NROWS];
    uint32_t spare[2 * ROWSTRIDE];   // target of accesses outside the page

    // The printer port.
    int prtfd = -1;        // handle of the sink, or -1
    bool prtopen;          // the sink was opened in this run
    bool prtfailed;        // a write failed; nothing more is sent
    bool prtstdout;        // the sink is standard output ("-")
    bool prtisfile;        // the sink may be written behind the drawing (behindfile)
    std::string prtname;   // as NECPRINTER gave it, for messages
    unsigned char prtbuf[PRTBUFSIZE];
    size_t prtlen;   // bytes waiting in prtbuf
};
extern necstate nb;
