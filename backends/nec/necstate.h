// State of necdrv's back end for the whole run: the printer port that
// receives the command stream, and the layout of the page it is made from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace nec {

// The page bitmap (core/render/pagebitmap.h): 1980 rows, row y at word
// 91 y. Every row carries one spare word behind its 90 pixel words, so that
// the spill word that compositing writes one past the row (word 90) can
// never land on the next row's left edge.
constexpr int NROWS = 1980;   // rows of the page bitmap
constexpr int ROWW = 90;      // words of pixels per row
constexpr int ROWSTRIDE = ROWW + 1;
constexpr int PRTBUFSIZE = 1 << 20;   // bytes held before a write: a whole page, mostly

struct necstate {
    int prtfd = -1;        // handle of the sink, or -1
    int prtslot = -1;      // the sink's stream as replace.h knows it, or -1 (the default port)
    bool prtopen;          // the sink was opened in this run
    bool prtfailed;        // a write failed; nothing more is sent
    bool prtstdout;        // the sink is standard output ("-")
    bool prtisfile;        // the sink may be written behind the drawing (behindfile)
    std::string prtname;   // as NECPRINTER gave it, for messages
    unsigned char prtbuf[PRTBUFSIZE];
    size_t prtlen;   // bytes waiting in prtbuf
};
extern necstate nb;

}   // namespace nec
