// The fonts of a document made before its first page: every font its
// postamble defines, and the fonts of the virtual fonts among them (their
// VF files read ahead), at the resolutions the pages will ask for. Those
// that neither a file nor the search finds are made at once, several in
// parallel (fontmaker.h), by the route each would take when a page needs
// it; a font that cannot be made is left to that page, missing as ever.
#pragma once
#include <vector>

#include "core/fonts/fontentry.h"

void premake(const std::vector<fontdef>& defs);
