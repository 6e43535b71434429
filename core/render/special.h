// A \special met on a page: what LaTeX's dvips driver writes is taken up by
// the page's graphics, what no package of ours writes is warned about.
#pragma once
#include <string>

void special(const std::string& text);
