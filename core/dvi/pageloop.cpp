// Not yet built.
#include <cstdlib>
#include "core/dvi/pageloop.h"
void dvifile(const char*) { std::abort(); }
int casepos(const char*, const char*) { std::abort(); }
