#include "tools/decode/bytewindow.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Bytes read at a time: large enough that a read costs little per byte.
constexpr size_t CHUNK = size_t(1) << 16;

}   // namespace

bytewindow::bytewindow(const std::string& bytes)
    : data(reinterpret_cast<const uint8_t*>(bytes.data())), end(bytes.size()), eof(true) {}

bytewindow::bytewindow(int f, bool own) : fd(f), owned(own) {}

bytewindow::~bytewindow() {
    if (owned && fd >= 0) close(fd);
}

// The bytes let go of are moved out first, so that the buffer holds no more
// than the bytes still wanted and what one read brings.
bool bytewindow::fill(size_t upto) {
    if (fd < 0 || eof || err != 0) return false;
    size_t from = std::min(std::max(keep, base), end);
    size_t held = end - from;
    if (from > base) std::memmove(&buf[0], &buf[from - base], held);
    base = from;
    buf.resize(std::max(held + CHUNK, upto - base));
    while (end < upto) {
        ssize_t n = read(fd, &buf[end - base], buf.size() - (end - base));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) {
            eof = n == 0;
            break;
        }
        end += size_t(n);
    }
    data = reinterpret_cast<const uint8_t*>(buf.data());
    return end >= upto;
}
