/*
 * Judges a font name by its text alone, without touching the disk.
 */
#include "core/fonts/fontname.h"

bool validfontname(const std::string& name) {
    // These three contain no separator, so the search below would accept them.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos;
}
