// The starting values of a run and the usage text.
#pragma once
#include <cstdio>

// Every state record reset (resetstate), the switches at the program's
// built-in values, then DVIHELP, TEXINPUTS, TEXFONTS and FONTLIST from the
// environment where they are set, even to an empty value.
void setdefs();

// The banner and the usage text, which names the program as it was invoked.
void prusage(FILE* stream);
