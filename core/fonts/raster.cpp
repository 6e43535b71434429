// Not yet built.
#include <cstdlib>
#include "core/fonts/raster.h"
rasterstate rs;
void loadchar(int) { std::abort(); }
void storerow(int, int) { std::abort(); }
void zerorow() { std::abort(); }
