// The starting values of a run.
#pragma once

// Every state record reset (resetstate), the switches at the program's
// built-in values, then DVIHELP, TEXINPUTS, TEXFONTS and FONTLIST from the
// environment where they are set, even to an empty value.
void setdefs();
