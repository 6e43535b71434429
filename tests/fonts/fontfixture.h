// Shared set-up of the font tests: a clean font state, fonts entered by hand
// (as readfont would leave them) and small stand-in font files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fonts/fontread.h"
#include "tests/support/records.h"
#include "tests/support/sanitized.h"

struct font_entry;

// Every test starts with an empty font table, no open files, no
// substitution file, FONTLIST "PK-GF-PXL", the build's base magnification,
// an unmagnified document, and fontdir/inputdir in fresh directories.
// The record bound first is tshdrv's unless the suite names another (kind).
class fontstate_test : public ::testing::Test {
protected:
    virtual std::string kind() const { return "tsh"; }
    void SetUp() override;
    void TearDown() override;

    // A font_entry linked at the head of the table, made current.
    font_entry* addfont(const std::string& name, int fontmag, int arealen = 0);
    // A file below fontdir: "<fontdir><sub>" with the DOS separator turned.
    std::string putfont(const std::string& sub, const std::string& bytes = "font");
    void usefont(font_entry* f);   // openfont(f)

    std::string fontdir;    // ends with '/'
    std::string inputdir;   // ends with '/'
    std::string tmp;
};

// A suite of fontstate_test run against each record its instantiation
// gives (EACHRECORD, tests/support/records.h).
class fontstate_each : public fontstate_test, public ::testing::WithParamInterface<std::string> {
protected:
    std::string kind() const override { return GetParam(); }
};

// Standard error of a call, as the user would see it.
template <class F>
std::string stderrof(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// Names of the opens that the traces (debug bits 0x08, 0x10) report in text.
std::vector<std::string> tracednames(const std::string& err, const char* result);
int openfds();   // file descriptors this process holds open

// A test character loader: draws `art` ('#' black) row by row the way the
// real readers do (rowwords, zerorow, rowbuf, store), optionally with more
// rows than the art has and with a stray bit right of the last column.
struct fakeglyph {
    std::vector<std::string> art;
    int extra = 0;        // rows delivered after the art (repeating it)
    bool dirty = false;   // set the rightmost bit of each row's last word
    int calls = 0;
};
extern fakeglyph fake;
int fakeload(fontreader& rd, int c, rowstore store);

// Rows of a raster as '#' and '.', `cols` columns each, `rows` rows.
std::vector<std::string> rasterart(const uint32_t* raster, int wp, int rows, int cols);

// Limits this process to the address space it holds now and a little more,
// so that a large allocation fails; loosememory lifts the limit again.
void tightmemory();
void loosememory();
