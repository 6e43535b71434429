/*
 * Cuts a listing into lines and reads the decimal number right behind a key on one of them.
 */
#include "tests/support/dvitypelisting.h"

#include <cstdlib>

std::vector<std::string> listinglines(const std::string& listing) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        // The last line may lack its newline: "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos) end = listing.size();
        lines.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

long numafter(const std::string& line, const std::string& key, size_t from) {
    size_t at = line.find(key, from);
    return at == std::string::npos ? 0 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}
