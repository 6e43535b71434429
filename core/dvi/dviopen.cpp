// Not yet built.
#include <cstdlib>
#include "core/dvi/dviopen.h"
void dviinit(const char*) { std::abort(); }
void dviterm() { std::abort(); }
void closecorefiles() { std::abort(); }
