// In-process helpers for the epsdrv back end: the store set up once per test
// process with its file in a fresh directory, pixels drawn through
// rd_bitmap, and a page printed into a string.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backends/epson/bitmapfile.h"

// getbmap with EPSBMAP in a new directory, once per process, then a window
// of `winrows` rows (FILEROWS: the whole page); the file's path.
std::string storeup(int winrows = FILEROWS);
// A store made afresh in a death test's child, under another name and with
// the narrow window, so that the run's end in the child removes that file
// and not the test's.
void freshstore(const char* name);
void setpixel(int16_t row, int col);   // through rd_bitmap, as the drawing code does
bool getpixel(int16_t row, int col);
std::string printpage();   // prtbmap into a temporary output stream; its bytes
std::string filebytes();   // the temporary file as it is on disk now

// Bytes written as a list of values, for readable expectations.
std::string bytes(std::initializer_list<int> b);
std::string hex(const std::string& s, size_t max = 64);

// The printed dot lines expected for a set of bitmap pixels: paper line
// 2375 - row for the rows 2375 to 24 that are printed.
std::vector<std::string> expectlines(const std::vector<std::pair<int, int>>& pixels);
// The bitmap rows 2375 down to 24 as dot lines, read through rd_bitmap.
std::vector<std::string> bitmaplines();
