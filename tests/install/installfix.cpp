/*
 * Finds the built binary for a tool's name; names without their own case go to progpath.
 */
#include "tests/install/installfix.h"

const char* const tools[6] = {"tshdrv", "epsdrv", "necdrv", "dotfonts", "dotpreview", "dotfilter"};

std::string toolpath(const std::string& prog) {
    if (prog == "dotpreview") return DRV_DOTPREVIEW;
    if (prog == "dotfilter") return DRV_DOTFILTER;
    return progpath(prog);
}
