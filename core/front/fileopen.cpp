// Not yet built.
#include <cstdlib>
#include "core/front/fileopen.h"
// Names pass through unchanged, so the system sees exactly the name that messages show.
std::string osname(const std::string& n) { return n; }
FILE* openfile(const std::string&, const char*) { std::abort(); }
int removefile(const std::string&) { std::abort(); }
int openhandle(const std::string&, int, int) { std::abort(); }
