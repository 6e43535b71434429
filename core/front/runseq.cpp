// Not yet built.
#include <cstdlib>
#include "core/front/runseq.h"
runstate run;
int drvmain(int, char**) { std::abort(); }
void cleanexit() { std::abort(); }
