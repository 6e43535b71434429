// Big-endian integers and raw strings from DVI and font files. At end of file
// the byte read is -1; ORing it in leaves all ones, a value that the callers'
// own checks reject, so no primitive needs an error return.
#include "core/base/byteread.h"

#include "core/base/dviops.h"

static uint32_t getbytes(FILE* stream, int n) {
    n &= 0xFF;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        int c = stream != nullptr ? getc_unlocked(stream) : EOF;
        v = (v << 8) | (uint32_t)(int32_t)c;
    }
    return v;
}

uint32_t getuint(FILE* stream, int n) { return getbytes(stream, n); }

int32_t getsint(FILE* stream, int n) {
    uint32_t v = getbytes(stream, n);
    int bits = 8 * (n & 0xFF);
    if (bits > 0 && bits < 32 && (v & (UINT32_C(1) << (bits - 1))))
        v |= ~((UINT32_C(1) << bits) - 1);
    return (int32_t)v;
}

void readstr(FILE* stream, char* buffer, int n) {
    n &= 0xFF;
    for (int i = 0; i < n; ++i) {
        int c = stream != nullptr ? getc_unlocked(stream) : EOF;
        buffer[i] = (char)(c & 0xFF);
    }
}

int64_t beforepadding(FILE* stream, int64_t pos, int* b) {
    unsigned char block[4096];
    for (; pos >= 0; pos -= (int64_t)sizeof block) {
        int64_t start = pos >= (int64_t)sizeof block ? pos - (int64_t)sizeof block + 1 : 0;
        size_t n = (size_t)(pos - start + 1);
        if (std::fseek(stream, (long)start, SEEK_SET) != 0 || std::fread(block, 1, n, stream) != n)
            return -1;
        for (size_t i = n; i-- > 0;) {
            if (block[i] == dviop::padding) continue;   // GF files end with the same padding
            *b = block[i];
            return start + (int64_t)i;
        }
    }
    return -1;
}
