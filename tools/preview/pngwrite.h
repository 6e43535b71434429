// A black-and-white picture written as a PNG file, with no library: the image
// data go into stored (uncompressed) deflate blocks.
#pragma once
#include <string>
#include <vector>

// lines: rows of '.' (white) and '#' (black), all of one length;
// false when the file cannot be written.
bool pngwrite(const std::string& path, const std::vector<std::string>& lines);
