// Not yet built.
#include <cstdlib>
#include "core/front/magfamily.h"
static double table[NSTDMAG];
const double* const stdmags = table;
int16_t stdmagidx;
double stdmag(uint32_t) { std::abort(); }
int32_t stdmagnum(int) { std::abort(); }
void magswitch(const char*) { std::abort(); }
