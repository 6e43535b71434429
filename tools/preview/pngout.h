// A page picture written as a PNG file through libpng: 8-bit grey, or one
// bit a pixel for a bilevel picture, with its pixels per inch in the pHYs
// chunk so that viewers show the page in its proportions.
#pragma once
#include <string>

#include "tools/preview/greyimage.h"

// False with error set when it fails; then no file is left behind.
bool writepng(const std::string& path, const greyimage& img, std::string& error);
