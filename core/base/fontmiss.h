// The fonts of the run that could be neither found nor made: every page is
// still printed, and the run closes with a line naming them and status 2.
#pragma once
#include <string>

void notemissing(const char* fontname, int mag);   // once per font and magnification
int nmissing();
std::string missingline();   // "2 fonts were missing: ..."; empty when none
void clearmissing();
