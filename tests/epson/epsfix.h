// In-process helpers for the epsdrv back end: the page set up once per test
// process, pixels drawn through pageword, and a page printed into a string.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backends/epson/epsprint.h"

// The page in epsdrv's layout, once per process.
void storeup();
void setpixel(int16_t row, int col);   // through pageword, as the drawing code does
bool getpixel(int16_t row, int col);
std::string printpage();   // prtbmap into a temporary output stream; its bytes

// Bytes written as a list of values, for readable expectations.
std::string bytes(std::initializer_list<int> b);
std::string hex(const std::string& s, size_t max = 64);

// The printed dot lines expected for a set of bitmap pixels: paper line
// 2375 - row for the rows 2375 to 24 that are printed.
std::vector<std::string> expectlines(const std::vector<std::pair<int, int>>& pixels);
// The bitmap rows 2375 down to 24 as dot lines, read from the page.
std::vector<std::string> bitmaplines();
