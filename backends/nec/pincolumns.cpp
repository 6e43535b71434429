// Turning rows into pin columns. With vectors the rows' bytes are regrouped
// so that each vector holds one byte position of sixteen rows (per 128-bit
// lane), ordered so that the top bit of every byte, gathered by one
// movemask, is a column's graphics byte; doubling the bytes brings the next
// column's bits to the top. With AVX2 the upper lane holds rows 16 to 23,
// so that one movemask is a column's three bytes.
#include "backends/nec/pincolumns.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIN_X86 1
#endif

namespace {

bool plain(const uint32_t* const rows[24], int k, uint32_t m[32]) {
    uint32_t any = 0;
    for (int q = 0; q < 24; ++q) any |= rows[q][k];
    if (any == 0) return false;
    for (int c = 0; c < 32; ++c) {
        uint32_t v = 0;
        for (int q = 0; q < 24; ++q)
            if ((rows[q][k] >> (31 - c)) & 1u) v |= 1u << (8 * (q / 8) + 7 - q % 8);
        m[c] = v;
    }
    return true;
}

#if defined(PIN_X86) && defined(__SSE2__)

__m128i rowsof(const uint32_t* const rows[24], int k, int a, int b, int c, int d) {
    return _mm_set_epi32(int(rows[d][k]), int(rows[c][k]), int(rows[b][k]), int(rows[a][k]));
}

// Vectors x0 to x3 hold the words of slots 0 to 15 (four each). Out: byte
// position p (0 the word's low byte) of slots 0 to 7, then of slots 8 to 15.
void regroup16(__m128i x0, __m128i x1, __m128i x2, __m128i x3, __m128i out[4]) {
    __m128i b0 = _mm_unpacklo_epi8(x0, x1), b1 = _mm_unpackhi_epi8(x0, x1);
    __m128i b2 = _mm_unpacklo_epi8(x2, x3), b3 = _mm_unpackhi_epi8(x2, x3);
    __m128i c0 = _mm_unpacklo_epi8(b0, b1), c1 = _mm_unpackhi_epi8(b0, b1);
    __m128i c2 = _mm_unpacklo_epi8(b2, b3), c3 = _mm_unpackhi_epi8(b2, b3);
    __m128i d0 = _mm_unpacklo_epi8(c0, c1), d1 = _mm_unpackhi_epi8(c0, c1);
    __m128i d2 = _mm_unpacklo_epi8(c2, c3), d3 = _mm_unpackhi_epi8(c2, c3);
    out[0] = _mm_unpacklo_epi64(d0, d2);
    out[1] = _mm_unpackhi_epi64(d0, d2);
    out[2] = _mm_unpacklo_epi64(d1, d3);
    out[3] = _mm_unpackhi_epi64(d1, d3);
}

// The same for slots 0 to 7 alone: byte positions 0 and 1, then 2 and 3.
void regroup8(__m128i x0, __m128i x1, __m128i out[2]) {
    __m128i b0 = _mm_unpacklo_epi8(x0, x1), b1 = _mm_unpackhi_epi8(x0, x1);
    __m128i c0 = _mm_unpacklo_epi8(b0, b1), c1 = _mm_unpackhi_epi8(b0, b1);
    out[0] = _mm_unpacklo_epi8(c0, c1);
    out[1] = _mm_unpackhi_epi8(c0, c1);
}

// Slot j holds row 7 - j (j < 8) or row 23 - j, so that a movemask puts
// row 0 in bit 7 and row 8 in bit 15; rows 16 to 23 likewise in slots 0 to 7
// of their own vectors.
bool sse2(const uint32_t* const rows[24], int k, uint32_t m[32]) {
    __m128i x0 = rowsof(rows, k, 7, 6, 5, 4), x1 = rowsof(rows, k, 3, 2, 1, 0);
    __m128i x2 = rowsof(rows, k, 15, 14, 13, 12), x3 = rowsof(rows, k, 11, 10, 9, 8);
    __m128i y0 = rowsof(rows, k, 23, 22, 21, 20), y1 = rowsof(rows, k, 19, 18, 17, 16);
    __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(x0, x1), _mm_or_si128(x2, x3)),
                               _mm_or_si128(y0, y1));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) return false;
    __m128i e[4], h[2];
    regroup16(x0, x1, x2, x3, e);
    regroup8(y0, y1, h);
    for (int s = 0; s < 8; ++s) {
        // Byte position 3 of a word is its columns 0 to 7.
        uint32_t h0 = uint32_t(_mm_movemask_epi8(h[0])), h1 = uint32_t(_mm_movemask_epi8(h[1]));
        m[s] = uint32_t(_mm_movemask_epi8(e[3])) | (h1 >> 8) << 16;
        m[8 + s] = uint32_t(_mm_movemask_epi8(e[2])) | (h1 & 0xFF) << 16;
        m[16 + s] = uint32_t(_mm_movemask_epi8(e[1])) | (h0 >> 8) << 16;
        m[24 + s] = uint32_t(_mm_movemask_epi8(e[0])) | (h0 & 0xFF) << 16;
        for (__m128i& v : e) v = _mm_add_epi8(v, v);
        for (__m128i& v : h) v = _mm_add_epi8(v, v);
    }
    return true;
}

// Lower lanes as sse2's x0 to x3, upper lanes rows 23 to 16 in slots 0 to 7
// and zeros: each lane regrouped on its own, as the unpacks work per lane.
__attribute__((target("avx2"))) __m256i rowsof8(const uint32_t* const rows[24], int k, int a, int b,
                                                int c, int d, int e, int f, int g, int h) {
    auto at = [&](int q) { return q < 0 ? 0 : int(rows[q][k]); };
    return _mm256_setr_epi32(at(a), at(b), at(c), at(d), at(e), at(f), at(g), at(h));
}

__attribute__((target("avx2"))) bool avx2(const uint32_t* const rows[24], int k, uint32_t m[32]) {
    __m256i x0 = rowsof8(rows, k, 7, 6, 5, 4, 23, 22, 21, 20);
    __m256i x1 = rowsof8(rows, k, 3, 2, 1, 0, 19, 18, 17, 16);
    __m256i x2 = rowsof8(rows, k, 15, 14, 13, 12, -1, -1, -1, -1);
    __m256i x3 = rowsof8(rows, k, 11, 10, 9, 8, -1, -1, -1, -1);
    __m256i any = _mm256_or_si256(_mm256_or_si256(x0, x1), _mm256_or_si256(x2, x3));
    if (_mm256_testz_si256(any, any)) return false;
    __m256i b0 = _mm256_unpacklo_epi8(x0, x1), b1 = _mm256_unpackhi_epi8(x0, x1);
    __m256i b2 = _mm256_unpacklo_epi8(x2, x3), b3 = _mm256_unpackhi_epi8(x2, x3);
    __m256i c0 = _mm256_unpacklo_epi8(b0, b1), c1 = _mm256_unpackhi_epi8(b0, b1);
    __m256i c2 = _mm256_unpacklo_epi8(b2, b3), c3 = _mm256_unpackhi_epi8(b2, b3);
    __m256i d0 = _mm256_unpacklo_epi8(c0, c1), d1 = _mm256_unpackhi_epi8(c0, c1);
    __m256i d2 = _mm256_unpacklo_epi8(c2, c3), d3 = _mm256_unpackhi_epi8(c2, c3);
    __m256i e[4] = {_mm256_unpacklo_epi64(d0, d2), _mm256_unpackhi_epi64(d0, d2),
                    _mm256_unpacklo_epi64(d1, d3), _mm256_unpackhi_epi64(d1, d3)};
    for (int s = 0; s < 8; ++s) {
        m[s] = uint32_t(_mm256_movemask_epi8(e[3]));
        m[8 + s] = uint32_t(_mm256_movemask_epi8(e[2]));
        m[16 + s] = uint32_t(_mm256_movemask_epi8(e[1]));
        m[24 + s] = uint32_t(_mm256_movemask_epi8(e[0]));
        for (__m256i& v : e) v = _mm256_add_epi8(v, v);
    }
    return true;
}

#endif

struct turns {
    pinturn list[3];
    int n = 0;
};

turns findturns() {
    turns t;
#if defined(PIN_X86) && defined(__SSE2__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) t.list[t.n++] = {"avx2", avx2};
    t.list[t.n++] = {"sse2", sse2};
#endif
    t.list[t.n++] = {"plain", plain};
    return t;
}

const turns& hostturns() {
    static const turns t = findturns();
    return t;
}

const pinturnfn fastest = hostturns().list[0].turn;

}   // namespace

bool pincolumns(const uint32_t* const rows[24], int k, uint32_t m[32]) {
    return fastest(rows, k, m);
}

int pinturns(const pinturn** list) {
    *list = hostturns().list;
    return hostturns().n;
}
