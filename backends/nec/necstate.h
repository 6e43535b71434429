// State of necdrv's back end for the whole run: the block-cached page bitmap
// in "bmap.tmp" and the printer port that receives the command stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/front/tempfile.h"

constexpr int NROWS = 1980;       // rows of the page bitmap
constexpr int ROWW = 90;          // words of pixels per row
constexpr int NBLOCKS = 44;       // blocks of the page
constexpr int BLKROWS = 45;       // rows per block
constexpr int NARROWBUFS = 4;     // the smallest cache that a band and its extent scans fit
constexpr int BLKBYTES = 16384;   // one block image: buffer, file slot and transfer
constexpr int BLKWORDS = BLKBYTES / 4;
// In memory every row carries one spare word behind its 90 pixel words, so
// that the spill word that compositing writes one past the row (word 90) can
// never land on the next row's left edge. 45 rows of 91 words fit the buffer.
constexpr int ROWSTRIDE = ROWW + 1;
constexpr int PAGEWORDS = NROWS * ROWSTRIDE;   // the whole page resident: 720,720 bytes
constexpr int PRTBUFSIZE = 1 << 20;            // bytes held before a write: a whole page, mostly

struct necstate {
    // The page bitmap store.
    int bmapfd = -1;   // handle of the open "bmap.tmp", or -1
    tempfile temp;     // the file as it was opened and locked
    bool bmapopen;     // the store exists in this run
    // Block buffers that getbmap sets up. With one for every block (the
    // default) the whole page stays in memory, as rows of ROWSTRIDE words
    // in `page`, and no pixel goes through the file; with fewer, blocks move
    // between the buffers and the file, first in, first out.
    int nbufs = NBLOCKS;
    uint32_t* page = nullptr;   // the resident page (all blocks), or null
    bool rowdrawn[NROWS];       // resident page: row handed out for drawing since the clear
    // The second resident page: while one is printed behind the drawing
    // (behind), the next is drawn in the other. Its rows drawn when it was
    // last the page are the ones to clear.
    uint32_t* otherpage = nullptr;
    bool otherdrawn[NROWS];
    uint32_t* blkaddr[NBLOCKS];      // buffer holding each block, or null
    int16_t blkzero[NBLOCKS];        // 1: block is all zero and not in the file
    uint32_t* blkbuf[NBLOCKS];       // the block buffers (nbufs of them)
    int16_t blkowner[NBLOCKS];       // the block each buffer holds (or held last)
    int16_t blknext;                 // the buffer the next load replaces
    int16_t usedbufs;                // buffers set up by getbmap
    bool blkdirty[NBLOCKS];          // drawn into since it was loaded: must go to the file
    int16_t blkslot[NBLOCKS];        // the buffer a resident block is in
    uint32_t spare[2 * ROWSTRIDE];   // target of accesses outside the page
    unsigned char image[BLKBYTES];   // one block as it lies in the file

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

// The name of "bmap.tmp" as the operating system sees it, kept ready for the
// signal handler (core/base/sigclean.h), which removes it when it is ours.
extern char bmaposname[4096];
