// Reading a Toshiba P-1351 stream (.tos) back into the dots it prints, so a
// test can say which dot moved. Nothing of the printer's adjacent-dot
// filter is undone: the result is what lands on the paper.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tools/decode/bytewindow.h"
#include "tools/decode/strikes.h"

constexpr int TOSCOLS = 1280;
constexpr int TOSBANDS = 83;   // tshdrv's band tops 1979 down to 11: 83 print lines at most

// One page: dot lines from the top of the paper, each TOSCOLS characters of
// '.' (no dot) or '#' (dot). Band b fills lines 24b to 24b + 23.
struct tospage {
    int bands = 0;
    std::vector<std::string> lines;
    size_t begin = 0, end = 0;           // the page's bytes in the stream
    headcount count;                     // passes, advances, and the dots the printer drops
    bool dot(int col, int line) const;   // false outside what was printed
};

struct tosdoc {
    std::vector<tospage> pages;
    std::string error;   // empty for a well-formed stream, else what is wrong and where
};

tosdoc tosdecode(const std::string& stream);

// The same, one page at a time, so that a long document needs the dots of
// one page only. next() is false at the end of the stream and after an
// error (then error says what and where). With strike set a page holds
// only the dots the printer strikes (see strikes.h), else every dot sent.
struct tosreader {
    std::unique_ptr<bytewindow> own;   // the stream when given whole
    bytewindow& s;
    size_t at = 0;
    std::string error;
    bool strike = false;

    explicit tosreader(const std::string& stream) : own(new bytewindow(stream)), s(*own) {}
    explicit tosreader(bytewindow& stream) : s(stream) {}
    bool next(tospage& pg);
};

// The dots a bitmap prints: along each line a dot is dropped when the dot
// printed just left of it is there.
std::vector<std::string> printeddots(std::vector<std::string> lines);

// An excerpt as ASCII art, one line per dot line, '.' and '#'.
std::string tosart(const std::vector<std::string>& lines, int col, int line, int w, int h);

// Empty when both pictures hold the same dots (missing lines count as
// blank); else the first difference with the art around it.
std::string dotdiff(const std::vector<std::string>& want, const std::vector<std::string>& got);
