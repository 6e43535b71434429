// What the printer program will use for each font: the file the font
// source gives at the font's resolution, a font mktexpk will make, a
// neighbouring magnification's file, or nothing.
#pragma once
#include <vector>

#include "programs/dotfonts/fontdefs.h"

int lookdpi(const neededfont& f);                    // the resolution the program asks for
int listall(const std::vector<neededfont>& fonts);   // on standard output; 2 when one is missing
