// The program entry shared by tshdrv, epsdrv and necdrv.
#pragma once

#include "core/base/runend.h"
#include "core/base/runstate.h"

int drvmain(int argc, char** argv);   // the exit status: 1 after an empty command line
void settlepages();                   // the default page range, once the switches are applied
