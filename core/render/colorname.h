// The colours that dvips's color and background specials name
// ("Red", "rgb 1 0 0", "gray 0.5", "cmyk 0 0 1 0", "hsb 0 1 1"), as the
// PostScript that color.pro reads and as what they leave on paper.
#pragma once
#include <string>
#include <string_view>

enum colorink : uint8_t { INK_BLACK, INK_WHITE, INK_TINT };

std::string pscolor(std::string_view color);   // "1 0 0 TeXcolorrgb", "Red"
colorink inkof(std::string_view color);
