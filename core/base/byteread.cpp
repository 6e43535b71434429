// Big-endian integers and raw strings from DVI and font files. At end of file
// the byte read is -1; ORing it in leaves all ones, a value that the callers'
// own checks reject, so no primitive needs an error return.
#include "core/base/byteread.h"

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
