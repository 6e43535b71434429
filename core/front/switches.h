// The switch reader: each switch word of the command line applied to the
// switch settings (core/base/switchstate.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/base/switchstate.h"
#include "core/base/textscan.h"

void option(const char* word);   // applies one switch word (with its '-')
double inch(const char* text);   // a dimension with a unit, in inches
// DOTS=printer or DOTS=all (in any case) set into sw.alldots; false for
// any other value, which leaves it as it was.
bool dotsvalue(const char* value);
void magswitch(
    const char* value);   // the -m request, snapped to the nearest standard magnification
