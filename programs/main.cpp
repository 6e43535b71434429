// Entry point of tshdrv, epsdrv and necdrv: the same for all three; each
// hands the run its back end (DRV_BACKEND: tosbackend, epsbackend or
// necbackend) and is linked with its build-constant table.
#include "core/front/drvmain.h"
#include "programs/backends.h"

int main(int argc, char** argv) { return drvmain(argc, argv, DRV_BACKEND); }
