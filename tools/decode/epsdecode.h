// Reading an Epson 9-pin stream (.eps) back into the dots it puts on paper,
// following the printer: the paper moves only by ESC J (and LF), a graphics
// line prints where the head stands, CR brings the head back to the left.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tools/decode/bytewindow.h"
#include "tools/decode/strikes.h"

constexpr int EPSCOLS = 1920;
constexpr int EPSLINES = 2376;   // the 11-inch page of epsdrv, in 1/216 inch

// One page: dot lines by paper position in 1/216 inch from where printing
// started (line 0 is where the first pass's top pin stands before any
// advance), each EPSCOLS characters of '.' or '#'.
struct epspage {
    std::vector<std::string> lines;
    int advance = 0;    // paper advance sent on this page, 1/216 inch
    size_t begin = 0;   // stream offset of the page's first byte
    size_t end = 0;     // stream offset just past the page's FF
    headcount count;    // passes, advances, and the dots the printer drops
    bool dot(int col, int line) const;
};

struct epsdoc {
    std::vector<epspage> pages;   // one per FF
    std::string error;            // empty for a well-formed stream, else what and where
};

epsdoc epsdecode(const std::string& stream);

// The same, one page at a time, so that a long document needs the dots of
// one page only. next() is false at the end of the stream and after an
// error (then error says what and where). With strike set a page holds
// only the dots the printer strikes (see strikes.h), else every dot sent.
struct epsreader {
    std::unique_ptr<bytewindow> own;   // the stream when given whole
    bytewindow& s;
    size_t at = 0;
    std::string error;
    bool strike = false;

    explicit epsreader(const std::string& stream) : own(new bytewindow(stream)), s(*own) {}
    explicit epsreader(bytewindow& stream) : s(stream) {}
    bool next(epspage& pg);
};

// An excerpt as ASCII art, one text line per dot line.
std::string epsart(const std::vector<std::string>& lines, int col, int line, int w, int h);

// Empty when both pictures hold the same dots (missing lines count as blank);
// else the first difference, with the art around it.
std::string epsdiff(const std::vector<std::string>& want, const std::vector<std::string>& got);
