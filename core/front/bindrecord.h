// A back end's record taken as the run's: its operations for the core's
// calls (dev) and its build constants as `bc`. Whatever drives the core
// (drvmain, a test, a fuzz target, a benchmark) binds its record so first.
#pragma once
#include "core/device/backend.h"

void bindrecord(const backend& b);
