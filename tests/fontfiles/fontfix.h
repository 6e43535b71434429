// In-process fixtures of the font-file tests: a font file of given bytes made
// the current font file of a hand-made font_entry, the rows a reader hands to
// its store callback, glyphs as ASCII art and as ink at page pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fonts/fontread.h"
#include "tests/support/records.h"

struct font_entry;

// Every test starts with the record of its parameter bound (tests/support/
// records.h), the bit tables set, no log, an empty font table.
class fontfile_test : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A font_entry whose file holds `bytes`, made current and its file
    // current, as reldfont sees a font after openfont. scaledsize 2^20 makes
    // tfmw the font file's fix_word width itself.
    font_entry* usebytes(const std::string& bytes, uint32_t checksum = 0, int32_t scaled = 1 << 20);
    font_entry* usemem(const std::string& bytes);   // a memory stream, as the -a copy is
    font_entry* usefile(const std::string& path, uint32_t checksum = 0, int32_t scaled = 1 << 20);
    void dropfont();   // closes the file, frees the entry
    // The current font's file replaced by one of other bytes, its records kept.
    void swapbytes(const std::string& bytes);
    void swapmem(const std::string& bytes);   // the same, as a memory stream

    std::string tmp;
    font_entry* font = nullptr;
    fontreader rd;   // the font's file as the readers are handed it
    std::string membuf;
};

// The readers in tshdrv and epsdrv, which differ in their messages
// ("FSEEK()", "fseek()"); necdrv's halved rasters are read only from real
// fonts.
#define READERRECORDS(fixture)              \
    INSTANTIATE_TEST_SUITE_P(each, fixture, \
                             testing::Values(std::string("tsh"), std::string("eps")), recordname)

// Rows that a reader handed to the store callback `catchrow`, by index, as
// the rowbuf words of the row (rd.rowwords of them) at the time.
struct caughtrows {
    std::map<int, std::vector<uint32_t>> rows;
    std::vector<int> order;   // every index in the order handed over
};
extern caughtrows caught;
void catchrow(fontreader& rd, int c, int r);
void clearcaught();

// The caught rows of a character wp wide and hp high as ASCII art, "*" for
// black and "." for white; rows never handed over show as blank.
std::vector<std::string> art(int wp, int hp);

// Black pixels as (column, row) relative to the reference point: column x of
// a raster is x - xoffp, row y is y - yoffp (rows counted downward).
using ink = std::set<std::pair<int, int>>;
ink inkof(const std::vector<std::string>& art, int xoffp, int yoffp);

// Standard error of a call.
template <class F>
std::string stderrof(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// The warning text as the screen shows it: "\r\n" msg "\r\n".
std::string shown(const std::string& msg);
