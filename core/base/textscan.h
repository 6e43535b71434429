// Scanning the text of switches and names. Switch letters, FONTLIST and the
// names in the font substitution file are matched without regard to case,
// as on DOS.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Like strcmp after folding a-z to A-Z: negative, 0 or positive.
int casecmp(const char* a, const char* b);

// The index of the first occurrence of pattern in text, or -1 when there is none.
int casepos(const char* text, const char* pattern);

// A decimal integer as a %d scan reads it: blanks, a sign, digits. On success
// p is moved past it and value holds it, limited to the 32-bit range; false
// (p and value untouched) when no digit follows.
bool scanint(const char*& p, int32_t& value);

// The words of s between any of the characters of blanks; no empty words.
std::vector<std::string> blankwords(std::string_view s, std::string_view blanks = " \t");
