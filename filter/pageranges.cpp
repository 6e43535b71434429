// page-ranges=2-3,7 becomes -o2:3 -o7.
#include "filter/pageranges.h"

#include <cctype>

namespace {

constexpr long LASTPAGE = 32767;   // the highest page number -o can name
constexpr size_t MAXWORDS = 257;   // the most -o switches a program takes

// Reads a page number at p, if there is one; numbers beyond -o's reach are
// taken as its highest page.
bool pagenum(const std::string& t, size_t& p, long& n) {
    if (p >= t.size() || !std::isdigit((unsigned char)t[p])) return false;
    n = 0;
    while (p < t.size() && std::isdigit((unsigned char)t[p])) {
        n = n * 10 + (t[p++] - '0');
        if (n > LASTPAGE) n = LASTPAGE;
    }
    return true;
}

// One range from p to the next comma or the end of the text.
bool onerange(const std::string& t, size_t& p, long& first, long& last) {
    bool hasfirst = pagenum(t, p, first), haslast = false;
    if (p < t.size() && t[p] == '-') {
        ++p;
        haslast = pagenum(t, p, last);
        if (!hasfirst && !haslast) return false;   // "-" alone
        if (!hasfirst) first = 1;
        if (!haslast) last = LASTPAGE;
    } else {
        if (!hasfirst) return false;
        last = first;
    }
    return p == t.size() || t[p] == ',';
}

}   // namespace

std::string emptyrange(const std::string& text, long n) {
    size_t p = 0;
    while (p < text.size()) {
        size_t start = p;
        long first = 0, last = 0;
        if (!onerange(text, p, first, last)) return "";
        if (first == 0) first = 1;
        if (last < first || first > n) return text.substr(start, p - start);
        if (p < text.size()) ++p;
    }
    return "";
}

bool rangeswitches(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    std::vector<std::string> found;
    size_t p = 0;
    while (p < text.size()) {
        long first = 0, last = 0;
        if (!onerange(text, p, first, last)) return false;
        if (p < text.size()) ++p;    // the comma
        if (first == 0) first = 1;   // page 0 is no page; 0-3 means 1-3
        if (last < first) continue;
        found.push_back(first == last ? "-o" + std::to_string(first)
                                      : "-o" + std::to_string(first) + ":" + std::to_string(last));
    }
    if (found.empty() && !text.empty()) found.push_back("-o0");   // ranges that select no page
    if (found.size() > MAXWORDS) return false;
    words = found;
    return !words.empty();
}
