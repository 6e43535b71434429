// Entry point of tshdrv, epsdrv and necdrv: the same for all three; each
// hands the run its back end's record (DRV_BACKEND: tosbackend, epsbackend
// or necbackend), which carries its build constants.
#include "core/front/drvmain.h"
#include "programs/backends.h"

int main(int argc, char** argv) { return drvmain(argc, argv, DRV_BACKEND); }
