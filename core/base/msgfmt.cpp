// printf-style formatting into a string sized to fit: a message is never cut.
#include "core/base/msgfmt.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string strfmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        std::vector<char> buf((size_t)n + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        out.assign(buf.data(), (size_t)n);
    }
    va_end(again);
    return out;
}
