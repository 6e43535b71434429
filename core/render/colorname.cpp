// A model name followed by its numbers becomes the numbers and color.pro's
// procedure for the model; any other word is one of color.pro's named
// colours, which are procedures of that name.
#include "core/render/colorname.h"

#include <cstdlib>
#include <vector>

#include "core/base/textscan.h"

namespace {

bool ismodel(const std::string& w) {
    return w == "rgb" || w == "gray" || w == "cmyk" || w == "hsb";
}

// Only numbers and names made of letters and digits go into the PostScript.
bool plainword(const std::string& w) {
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-'))
            return false;
    return !w.empty();
}

std::vector<double> numbers(const std::vector<std::string>& w) {
    std::vector<double> n;
    for (size_t i = 1; i < w.size(); ++i) n.push_back(std::strtod(w[i].c_str(), nullptr));
    return n;
}

}   // namespace

std::string pscolor(std::string_view color) {
    std::vector<std::string> w = blankwords(color);
    if (w.empty()) return "Black";
    std::string ps;
    for (const std::string& x : w) {
        if (!plainword(x)) return "Black";
        if (x != w.front()) ps += x + " ";
    }
    if (ismodel(w.front())) return ps + "TeXcolor" + w.front();
    return w.front();
}

colorink inkof(std::string_view color) {
    std::vector<std::string> w = blankwords(color);
    if (w.empty()) return INK_BLACK;
    const std::string& m = w.front();
    std::vector<double> n = numbers(w);
    auto all = [&n](double v, size_t from, size_t to) {
        if (n.size() < to) return false;
        for (size_t i = from; i < to; ++i)
            if (n[i] != v) return false;
        return true;
    };
    if (m == "Black") return INK_BLACK;
    if (m == "White") return INK_WHITE;
    if (m == "gray") return all(0, 0, 1) ? INK_BLACK : all(1, 0, 1) ? INK_WHITE : INK_TINT;
    if (m == "rgb") return all(0, 0, 3) ? INK_BLACK : all(1, 0, 3) ? INK_WHITE : INK_TINT;
    if (m == "cmyk") {
        if (all(0, 0, 4)) return INK_WHITE;
        if (n.size() >= 4 && n[3] == 1) return INK_BLACK;
        return INK_TINT;
    }
    if (m == "hsb")
        return all(0, 2, 3) ? INK_BLACK : (all(0, 1, 2) && all(1, 2, 3)) ? INK_WHITE : INK_TINT;
    return INK_TINT;
}
