// printf-style formatting into a std::string of any length: messages are
// finished text before they are passed on, and never truncated.
#pragma once
#include <string>

std::string strfmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
