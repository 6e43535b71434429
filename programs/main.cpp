// Entry point of tshdrv, epsdrv and necdrv: the same for all three; they
// differ in the build-constant table and the back end they are linked with.
#include "core/front/drvmain.h"

int main(int argc, char** argv) { return drvmain(argc, argv); }
