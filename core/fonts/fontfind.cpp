// Not yet built.
#include <cstdlib>
#include "core/fonts/fontfind.h"
std::vector<std::string> mkfntnam(const std::string&, const char*, int) { std::abort(); }
bool fontsub(const char*, int, std::string&, int&) { std::abort(); }
FILE* fontwalk(font_entry*) { std::abort(); }
void closesubfile() { std::abort(); }
