// In-process tests of necdrv's back end: each test runs in a fresh directory
// with the printer port pointed at a file there,
// and gives the page and the port up again at its end.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/decode/necdecode.h"

struct necfixture : ::testing::Test {
    std::string dir, olddir, sink;
    void SetUp() override;
    void TearDown() override;
    // The bytes the port's file holds so far: until the port is closed the
    // stream is a new file without the sink's name (it replaces it then).
    std::string sinkbytes() const;
};

// prtbmap, the page's bytes in the sink when it returns: a page printed
// behind the drawing is waited for.
void printnow();

// Sets one pixel through the drawing access (row counted upward, column from
// the left), as compositing does.
void setpixel(int row, int col);

// The page as the tests model it: 1980 rows of 90 words, row 0 the bottom.
using pagemodel = bitmaprows;
pagemodel blankpage();
void setpixel(pagemodel& page, int row, int col);

// Every row read back through the printing access.
pagemodel readstore();

// Bytes from a list of hexadecimal pairs ("1B 78 01"), and n copies of one.
std::string hex(const std::string& pairs);
std::string rep(const std::string& unit, int n);
