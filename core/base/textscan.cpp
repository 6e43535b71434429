// Case-blind comparison and search, where only a-z fold and every other
// byte, letters beyond ASCII included, compares as itself; and the integers
// of switch values.
#include "core/base/textscan.h"

#include <cctype>
#include <cstring>

static int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int casecmp(const char* a, const char* b) {
    const unsigned char* x = (const unsigned char*)a;
    // Unsigned, so that bytes above 127 sort after ASCII instead of turning negative.
    const unsigned char* y = (const unsigned char*)b;
    while (*x != 0 && upper(*x) == upper(*y)) ++x, ++y;
    // Zero only when both strings end together; "ab" against "abc" gives 0 - 'C', a negative
    // result.
    return upper(*x) - upper(*y);
}

int casepos(const char* text, const char* pattern) {
    size_t tl = std::strlen(text), pl = std::strlen(pattern);
    // The pl <= tl test keeps the unsigned tl - pl from wrapping; an empty pattern matches at 0.
    for (size_t i = 0; pl <= tl && i <= tl - pl; ++i) {
        size_t j = 0;
        while (j < pl && upper((unsigned char)text[i + j]) == upper((unsigned char)pattern[j])) ++j;
        if (j == pl) return (int)i;
    }
    return -1;
}

// p and value change only on success.
bool scanint(const char*& p, int32_t& value) {
    const char* q = p;
    while (std::isspace((unsigned char)*q)) ++q;
    bool neg = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (!std::isdigit((unsigned char)*q)) return false;
    int64_t v = 0;
    // Digits past the limit are still consumed but no longer added, so v cannot overflow and
    // 99999999999 gives 2147483647.
    for (; std::isdigit((unsigned char)*q); ++q)
        if (v <= INT32_MAX) v = v * 10 + (*q - '0');
    if (neg) v = -v;
    value = (int32_t)(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    p = q;
    return true;
}

std::vector<std::string> blankwords(std::string_view s, std::string_view blanks) {
    std::vector<std::string> out;
    size_t i = s.find_first_not_of(blanks);
    while (i != std::string_view::npos) {
        size_t j = s.find_first_of(blanks, i);
        // The last word may have no blank after it and then runs to the end.
        if (j == std::string_view::npos) j = s.size();
        out.emplace_back(s.substr(i, j - i));
        i = s.find_first_not_of(blanks, j);
    }
    return out;
}
