// The build-constant tables of the three programs, by name: each program
// links its own, dotfonts all three.
#pragma once
#include "core/base/buildconst.h"

extern const buildconst tshtable;
extern const buildconst epstable;
extern const buildconst nectable;
