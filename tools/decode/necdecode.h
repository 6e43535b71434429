// Turns an NEC P-2200 command stream back into the dots it prints, page by
// page, so that a test can say which dot moved.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/decode/bytewindow.h"
#include "tools/decode/strikes.h"

constexpr int PAGELINES = 1980;   // lines of 1/180 inch from the top of the page
constexpr int PAGECOLS = 2880;    // columns of 1/360 inch from the left margin

// A printed page: dots[line][column]; a 180-dpi dot marks its left column.
struct necpage {
    int hres = 0;                             // 360 or 180; 0: no graphics
    std::vector<std::vector<uint8_t>> dots;   // PAGELINES x PAGECOLS
    size_t begin = 0, end = 0;                // the page's bytes in the stream
    headcount count;                          // passes, advances, and the dots the printer drops
    necpage();
};

struct necstream {
    std::vector<necpage> pages;
    std::string error;   // empty when the stream was well formed
};

necstream necdecode(const std::string& bytes);

// The same, one page at a time, so that a long document needs the dots of
// one page only. hres 360 or 180 refuses graphics of the other resolution
// (necdrv sends one kind for a whole run); 0 takes either. next() is false
// at the end of the stream and after an error (then error says what and
// where). With strike set a page holds only the dots the printer strikes
// (see strikes.h), else every dot sent.
struct necreader {
    std::unique_ptr<bytewindow> own;   // the stream when given whole
    bytewindow& s;
    int hres = 0;
    size_t at = 0;
    std::string error;
    bool strike = false;

    explicit necreader(const std::string& bytes, int wanthres = 0)
        : own(new bytewindow(bytes)), s(*own), hres(wanthres) {}
    explicit necreader(bytewindow& bytes, int wanthres = 0) : s(bytes), hres(wanthres) {}
    bool next(necpage& pg);
};

// A page bitmap as the page holds it: 1980 rows of 90 words, row 0 at the
// bottom, bit 31 the leftmost pixel.
using bitmaprows = std::vector<std::vector<uint32_t>>;

// The dots a bitmap should print as: at 360 dpi every pixel except the
// second of two adjacent dots on one line; at 180 dpi one dot for each pair
// of pixels of which either is set.
necpage expectpage(const bitmaprows& rows, bool hires);

// Empty when equal; otherwise the first dot that differs and a picture of
// its neighbourhood (want / got).
std::string diffpages(const necpage& want, const necpage& got);
