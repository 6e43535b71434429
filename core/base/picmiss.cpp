// The pictures not drawn, in the order they were met.
#include "core/base/picmiss.h"

#include <utility>
#include <vector>

#include "core/base/msgfmt.h"

namespace {
std::vector<std::pair<std::string, int>> lost;
}

void notepicture(const std::string& name, int page) {
    std::pair<std::string, int> p(name, page);
    // Name and page must both match, so one picture lost on pages 3 and 5 counts twice.
    for (const auto& l : lost)
        if (l == p) return;
    lost.push_back(p);
}

int npictures() { return static_cast<int>(lost.size()); }

std::string pictureline() {
    if (lost.empty()) return std::string();
    std::string line = lost.size() == 1 ? "1 picture could not be drawn:"
                                        : strfmt("%d pictures could not be drawn:", npictures());
    for (size_t i = 0; i < lost.size(); ++i)
        line += strfmt("%s %s on page %d", i ? "," : "", lost[i].first.c_str(), lost[i].second);
    return line;
}

void clearpictures() { lost.clear(); }
