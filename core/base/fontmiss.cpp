// The missing fonts of the run, in the order they were first missed.
#include "core/base/fontmiss.h"

#include <utility>
#include <vector>

#include "core/base/msgfmt.h"

namespace {
std::vector<std::pair<std::string, int>> missed;
}

void notemissing(const char* fontname, int mag) {
    // The pair copies the name, so the caller's text need not outlive the call.
    std::pair<std::string, int> font(fontname, mag);
    for (const auto& m : missed)
        if (m == font) return;
    missed.push_back(font);
}

// Any count above 0 makes cleanexit turn status 0 into 2.
int nmissing() { return static_cast<int>(missed.size()); }

std::string missingline() {
    if (missed.empty()) return std::string();
    std::string line =
        missed.size() == 1 ? "1 font was missing:" : strfmt("%d fonts were missing:", nmissing());
    // Fonts cmr10 at 300 and cmr12 at 360 give "2 fonts were missing: cmr10 [mag 300], cmr12 [mag
    // 360]".
    for (size_t i = 0; i < missed.size(); ++i)
        line += strfmt("%s %s [mag %d]", i ? "," : "", missed[i].first.c_str(), missed[i].second);
    return line;
}

void clearmissing() { missed.clear(); }
