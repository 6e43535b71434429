/*
 * Parses a page list into ranges and answers which pages it chooses. parsepages() reads number by
 * number, moving one index through the text, and has() tests a page against the ranges, which may
 * overlap and stand in any order. "3,8-" becomes {3,3} and {8,0}, for which highestfirst() gives
 * 8.
 */
#include "tools/preview/pagelist.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// A page number from 1 to 999999 at text[at]; at moves past it.
bool number(const std::string& text, size_t& at, int& n) {
    size_t start = at;
    while (at < text.size() && std::isdigit((unsigned char)text[at]) && at - start < 6) at++;
    // A seventh digit is refused, not split off, and six digits can't overflow atoi.
    if (at == start || (at < text.size() && std::isdigit((unsigned char)text[at]))) return false;
    n = std::atoi(text.substr(start, at - start).c_str());
    return n >= 1;
}

}   // namespace

bool pagelist::has(int page) const {
    if (ranges.empty()) return true;
    for (const range& r : ranges)
        if (page >= r.first && (r.last == 0 || page <= r.last)) return true;
    return false;
}

int pagelist::highestfirst() const {
    int n = 0;
    for (const range& r : ranges) n = std::max(n, r.first);
    return n;
}

bool parsepages(const std::string& text, pagelist& list) {
    list.ranges.clear();
    size_t at = 0;
    for (;;) {
        pagelist::range r{0, 0};
        if (!number(text, at, r.first)) return false;
        r.last = r.first;
        if (at < text.size() && text[at] == '-') {
            at++;
            r.last = 0;
            if (at < text.size() && text[at] != ',' &&
                (!number(text, at, r.last) || r.last < r.first))
                return false;
        }
        list.ranges.push_back(r);
        if (at == text.size()) return true;
        // The comma is consumed and a number must follow, so "3," fails.
        if (text[at++] != ',') return false;
    }
}
