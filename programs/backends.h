// The back ends' records, by name, and the build-constant tables they carry:
// each program hands its own record to the run; dotfonts binds any table.
#pragma once
#include "backends/epson/devhooks.h"
#include "backends/nec/necdevice.h"
#include "backends/toshiba/tosdevice.h"
