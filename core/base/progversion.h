// The --version text of every program of the project: its name, the one
// version of the whole project (DRV_VERSION, set by the build) and the
// libraries it was built with.
#pragma once
#include <string>

#ifndef DRV_VERSION
#error "DRV_VERSION comes from the build"
#endif

inline std::string versiontext(const std::string& prog, const std::string& builtwith) {
    return prog + " (dotdrv) " DRV_VERSION "\nBuilt with " + builtwith + ".\n";
}
