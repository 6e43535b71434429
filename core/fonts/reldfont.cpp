// Not yet built.
#include <cstdlib>
#include "core/fonts/reldfont.h"
int reldfont() { std::abort(); }
