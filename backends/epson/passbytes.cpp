// The transpose of a pass, in plain word arithmetic; where the machine has
// SSE2 (every x86-64), on two 8 x 8 blocks at once; where it has AVX2 and
// GFNI, on four, each block in one instruction. The fastest form the
// machine runs is chosen once.
#include "backends/epson/passbytes.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace epson {

namespace {

constexpr int WORDS = PASSCOLS / 32;   // 60 words of a row

// The count up to the last byte with ink, when word `last` is the last word
// with any (-1: none).
int inked(const uint8_t* out, int last) {
    if (last < 0) return 0;
    int n = 32 * (last + 1);
    uint64_t tail8;
    while (std::memcpy(&tail8, out + n - 8, 8), tail8 == 0) n -= 8;
    while (out[n - 1] == 0) --n;
    return n;
}

// Zeros the blank words between the last word with ink (-1: none) and the
// byte `at` where the next word with ink begins: blank words are written
// only when ink follows them.
void blankto(uint8_t* out, int last, int at) {
    int from = 32 * (last + 1);
    if (at > from) std::memset(out + from, 0, (size_t)(at - from));
}

// Words 0 to nw - 1 of the eight rows to their 32 nw bytes; the count up to
// the last byte with ink.
int passwords(const uint32_t* const rows[8], int nw, uint8_t* out) {
    int last = -1;
    for (int k = 0; k < nw; ++k) {
        uint32_t w[8], any = 0;
        for (int q = 0; q < 8; ++q) any |= w[q] = rows[q][k];
        if (any == 0) continue;   // a page is mostly white
        uint8_t* dst = out + 32 * k;
        blankto(out, last, 32 * k);
        last = k;
        for (int b = 0; b < 4; ++b) {
            int shift = 24 - 8 * b;
            uint64_t x = 0;
            for (int q = 0; q < 8; ++q) x |= uint64_t((w[q] >> shift) & 0xff) << (8 * q);
            x = flipblock(x);
            for (int i = 0; i < 8; ++i) dst[8 * b + i] = uint8_t(x >> (8 * i));
        }
    }
    return inked(out, last);
}

}   // namespace

int passbytes64(const uint32_t* const rows[8], uint8_t* out) { return passwords(rows, WORDS, out); }

#if defined(__SSE2__)

namespace {

// flipblock on both 64-bit halves.
__m128i flipblocks(__m128i x) {
    const __m128i k4 = _mm_set1_epi64x((long long)0xf0f0f0f00f0f0f0full);
    const __m128i k2 = _mm_set1_epi64x((long long)0xcccc0000cccc0000ull);
    const __m128i k1 = _mm_set1_epi64x((long long)0xaa00aa00aa00aa00ull);
    __m128i t = _mm_xor_si128(x, _mm_slli_epi64(x, 36));
    x = _mm_xor_si128(x, _mm_and_si128(k4, _mm_xor_si128(t, _mm_srli_epi64(x, 36))));
    t = _mm_and_si128(k2, _mm_xor_si128(x, _mm_slli_epi64(x, 18)));
    x = _mm_xor_si128(x, _mm_xor_si128(t, _mm_srli_epi64(t, 18)));
    t = _mm_and_si128(k1, _mm_xor_si128(x, _mm_slli_epi64(x, 9)));
    return _mm_xor_si128(x, _mm_xor_si128(t, _mm_srli_epi64(t, 9)));
}

// The column bytes of two bytes m and m + 1 of a word (bytes as they lie in
// memory, m even): the halves of g hold the eight rows' byte m and byte
// m + 1. A little-endian word keeps its leftmost byte last, so byte m + 1
// is the block left of byte m: the halves are swapped to fall in column
// order.
void putblocks(__m128i g, uint8_t* dst) {
    _mm_storeu_si128((__m128i*)dst, _mm_shuffle_epi32(flipblocks(g), 0x4E));
}

// Words 4 j to 4 j + 3 of the eight rows (r[q], row q) to their 128 bytes.
void putgroup(const __m128i r[8], uint8_t* dst) {
    __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpackhi_epi8(r[0], r[1]);
    __m128i b0 = _mm_unpacklo_epi8(r[2], r[3]), b1 = _mm_unpackhi_epi8(r[2], r[3]);
    __m128i c0 = _mm_unpacklo_epi8(r[4], r[5]), c1 = _mm_unpackhi_epi8(r[4], r[5]);
    __m128i d0 = _mm_unpacklo_epi8(r[6], r[7]), d1 = _mm_unpackhi_epi8(r[6], r[7]);
    // Rows 0 to 3, then 4 to 7, of bytes 0-3, 4-7, 8-11, 12-15.
    __m128i e[4] = {_mm_unpacklo_epi16(a0, b0), _mm_unpackhi_epi16(a0, b0),
                    _mm_unpacklo_epi16(a1, b1), _mm_unpackhi_epi16(a1, b1)};
    __m128i f[4] = {_mm_unpacklo_epi16(c0, d0), _mm_unpackhi_epi16(c0, d0),
                    _mm_unpacklo_epi16(c1, d1), _mm_unpackhi_epi16(c1, d1)};
    // Word h of the group: bytes 4 h and 4 h + 1 are its columns 16 to 31,
    // bytes 4 h + 2 and 4 h + 3 its columns 0 to 15.
    for (int h = 0; h < 4; ++h) {
        putblocks(_mm_unpacklo_epi32(e[h], f[h]), dst + 32 * h + 16);
        putblocks(_mm_unpackhi_epi32(e[h], f[h]), dst + 32 * h);
    }
}

int passbytessse2(const uint32_t* const rows[8], uint8_t* out) {
    int last = -1;
    const __m128i zero = _mm_setzero_si128();
    for (int j = 0; j < WORDS / 4; ++j) {
        __m128i r[8], any = zero;
        for (int q = 0; q < 8; ++q) {
            r[q] = _mm_loadu_si128((const __m128i*)(rows[q] + 4 * j));
            any = _mm_or_si128(any, r[q]);
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;
        blankto(out, last, 128 * j);
        putgroup(r, out + 128 * j);
        last = 4 * j + 3;
    }
    return inked(out, last);
}

}   // namespace

#endif

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// The same steps on eight words at once (two groups of four, one in each
// 128-bit lane), each 8 x 8 block transposed by one affine transform over
// GF(2): byte i of the result takes bit 7 - i of every row.
#define FAST __attribute__((target("avx2,gfni")))

FAST __m256i flipgf(__m256i x) {
    const __m256i pick = _mm256_set1_epi64x(0x0102040810204080ll);
    return _mm256_gf2p8affine_epi64_epi8(pick, x, 0);
}

// Words 8 j to 8 j + 7 of the eight rows to their 256 bytes.
FAST void putgroups(const __m256i r[8], uint8_t* dst) {
    __m256i a0 = _mm256_unpacklo_epi8(r[0], r[1]), a1 = _mm256_unpackhi_epi8(r[0], r[1]);
    __m256i b0 = _mm256_unpacklo_epi8(r[2], r[3]), b1 = _mm256_unpackhi_epi8(r[2], r[3]);
    __m256i c0 = _mm256_unpacklo_epi8(r[4], r[5]), c1 = _mm256_unpackhi_epi8(r[4], r[5]);
    __m256i d0 = _mm256_unpacklo_epi8(r[6], r[7]), d1 = _mm256_unpackhi_epi8(r[6], r[7]);
    __m256i e[4] = {_mm256_unpacklo_epi16(a0, b0), _mm256_unpackhi_epi16(a0, b0),
                    _mm256_unpacklo_epi16(a1, b1), _mm256_unpackhi_epi16(a1, b1)};
    __m256i f[4] = {_mm256_unpacklo_epi16(c0, d0), _mm256_unpackhi_epi16(c0, d0),
                    _mm256_unpacklo_epi16(c1, d1), _mm256_unpackhi_epi16(c1, d1)};
    for (int h = 0; h < 4; ++h) {
        __m256i right = _mm256_shuffle_epi32(flipgf(_mm256_unpacklo_epi32(e[h], f[h])), 0x4E);
        __m256i left = _mm256_shuffle_epi32(flipgf(_mm256_unpackhi_epi32(e[h], f[h])), 0x4E);
        // Word h of each lane's group: columns 0 to 15, then 16 to 31.
        _mm256_storeu_si256((__m256i*)(dst + 32 * h), _mm256_permute2x128_si256(left, right, 0x20));
        _mm256_storeu_si256((__m256i*)(dst + 128 + 32 * h),
                            _mm256_permute2x128_si256(left, right, 0x31));
    }
}

FAST int passbytesgf(const uint32_t* const rows[8], uint8_t* out) {
    int last = -1;
    const __m256i zero = _mm256_setzero_si256();
    for (int j = 0; j < WORDS / 8; ++j) {
        __m256i r[8], any = zero;
        for (int q = 0; q < 8; ++q) {
            r[q] = _mm256_loadu_si256((const __m256i*)(rows[q] + 8 * j));
            any = _mm256_or_si256(any, r[q]);
        }
        if (_mm256_testz_si256(any, any)) continue;
        blankto(out, last, 256 * j);
        putgroups(r, out + 256 * j);
        last = 8 * j + 7;
    }
    // Words 56 to 59, the row's last half group, in word arithmetic.
    const uint32_t* tail[8];
    for (int q = 0; q < 8; ++q) tail[q] = rows[q] + WORDS - 4;
    int n = passwords(tail, 4, out + 32 * (WORDS - 4));
    if (n == 0) return inked(out, last);
    blankto(out, last, 32 * (WORDS - 4));
    return 32 * (WORDS - 4) + n;
}

#undef FAST

bool hasgf() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni"); }

}   // namespace

#endif

std::vector<passform> passforms() {
    std::vector<passform> forms;
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasgf()) forms.push_back({"avx2+gfni", passbytesgf});
#endif
#if defined(__SSE2__)
    forms.push_back({"sse2", passbytessse2});
#endif
    forms.push_back({"words", passbytes64});
    return forms;
}

namespace {

// The first of passforms, chosen without allocating: the first page may be
// turned into passes on the thread that prints behind the drawing, where
// running out of memory could not end the run.
int (*fastestpass())(const uint32_t* const rows[8], uint8_t* out) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasgf()) return passbytesgf;
#endif
#if defined(__SSE2__)
    return passbytessse2;
#else
    return passbytes64;
#endif
}

}   // namespace

int passbytes(const uint32_t* const rows[8], uint8_t* out) {
    static const auto best = fastestpass();
    return best(rows, out);
}

}   // namespace epson
