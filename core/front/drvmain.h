// The program entry shared by tshdrv, epsdrv and necdrv.
#pragma once

#include "core/base/runend.h"
#include "core/base/runstate.h"
#include "core/device/backend.h"

// The run with the back end b; the exit status (1 after an empty command line).
int drvmain(int argc, char** argv, const backend& b);
void settlepages();   // the default page range, once the switches are applied
