// Reading what dvitype writes at -output-level=4, as the suites that check
// a program's positions against it do: the listing line by line, and the
// number that follows a key on a line ("vv:=", ",hh=", "height ").
#pragma once
#include <cstddef>
#include <string>
#include <vector>

std::vector<std::string> listinglines(const std::string& listing);
// 0 where the key is not on the line (at or after `from`).
long numafter(const std::string& line, const std::string& key, size_t from = 0);
