// The ink of the run that fell off the page: characters and rules wholly or
// partly outside a printed page. Every page is still printed, with what lay
// on it; the run closes with a line naming the pages and status 2.
#pragma once
#include <cstdint>
#include <string>

// After page `page` (its place in the DVI file, as -o counts) of `file` was
// printed, with the characters and rules of it that fell off.
void noteoffpage(const std::string& file, int page, int32_t chars, int32_t rules);
bool anyoffpage();
// "12 characters fell off the page: pages 3, 5-7" ("pages 3, 5-7 of a.dvi;
// page 2 of b.dvi" when the run prints several DVI files); empty when none.
std::string offpageline();
void clearoffpage();
