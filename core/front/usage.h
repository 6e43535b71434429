// The usage text of the run's program.
#pragma once
#include <cstdio>

// The banner and the usage text, which names the program as it was invoked.
void prusage(FILE* stream);
