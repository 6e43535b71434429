// Not yet built.
#include <cstdlib>
#include "core/dvi/dviread.h"
// Aborts the process, so no caller ever receives a value.
uint32_t getuint(FILE*, int) { std::abort(); }
int32_t getsint(FILE*, int) { std::abort(); }
void readstr(FILE*, char*, int) { std::abort(); }
