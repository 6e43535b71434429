// Turning rows into pin columns. With vectors the rows' bytes are regrouped
// so that each vector holds one byte position of sixteen rows (per 128-bit
// lane), ordered so that the top bit of every byte, gathered by one
// movemask, is a column's graphics byte; doubling the bytes brings the next
// column's bits to the top. With AVX2 the upper lane holds rows 16 to 23,
// so that one movemask is a column's three bytes.
#include "backends/nec/pincolumns.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIN_X86 1
#endif

namespace nec {

namespace {

bool blankword(const uint32_t* const rows[24], int k, uint32_t& fired, unsigned char* out) {
    uint32_t any = 0;
    for (int q = 0; q < 24; ++q) any |= rows[q][k];
    if (any != 0) return false;
    std::memset(out, 0, 96);
    fired = 0;
    return true;
}

void plainword(const uint32_t* const rows[24], int k, bool thin, uint32_t& fired,
               unsigned char* out) {
    if (blankword(rows, k, fired, out)) return;
    for (int c = 0; c < 32; ++c) {
        uint32_t v = 0;
        for (int q = 0; q < 24; ++q)
            if ((rows[q][k] >> (31 - c)) & 1u) v |= 1u << (8 * (q / 8) + 7 - q % 8);
        if (thin) fired = v = v & ~fired;
        out[3 * c] = static_cast<unsigned char>(v);
        out[3 * c + 1] = static_cast<unsigned char>(v >> 8);
        out[3 * c + 2] = static_cast<unsigned char>(v >> 16);
    }
}

#if defined(PIN_X86) && defined(__SSE2__)

// Column pins m to bytes. A column fires where it has a dot and either the
// column before has none or the one before that fired, so the chains of
// even and odd columns run side by side. Each column goes out as one 4-byte
// store whose last byte the next column overwrites.
void putcolumns(const uint32_t m[32], bool thin, uint32_t& fired, unsigned char* out) {
    if (thin) {
        uint32_t m0 = m[0], m1 = m[1];
        uint32_t y0 = m0 & ~fired, y1 = m1 & (~m0 | fired);
        std::memcpy(out, &y0, 4);
        std::memcpy(out + 3, &y1, 4);
        uint32_t back2 = y0, back1 = y1;
        for (int c = 2; c < 32; ++c) {
            uint32_t y = m[c] & (~m[c - 1] | back2);
            back2 = back1;
            back1 = y;
            std::memcpy(out + 3 * c, &y, 4);
        }
        fired = back1;
        return;
    }
    for (int c = 0; c < 32; ++c) std::memcpy(out + 3 * c, &m[c], 4);
}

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
void sse2word(const uint32_t* const rows[24], int k, bool thin, uint32_t& fired,
              unsigned char* out) {
    if (blankword(rows, k, fired, out)) return;
    __m128i e[4], h[2];
    regroup16(rowsof(rows, k, 7, 6, 5, 4), rowsof(rows, k, 3, 2, 1, 0),
              rowsof(rows, k, 15, 14, 13, 12), rowsof(rows, k, 11, 10, 9, 8), e);
    regroup8(rowsof(rows, k, 23, 22, 21, 20), rowsof(rows, k, 19, 18, 17, 16), h);
    uint32_t m[32];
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
    putcolumns(m, thin, fired, out);
}

#define PIN_AVX2 __attribute__((target("avx2")))

PIN_AVX2 __m256i bytemask(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }

// Bits shifted toward a byte's right end (later columns) within each byte.
PIN_AVX2 __m256i later(__m256i v, int n) {
    return _mm256_and_si256(_mm256_srli_epi16(v, n), bytemask(0xFF >> n));
}

// The eight columns of a byte position thinned at once (bit 7 the first
// column, each byte one pin); in: 0x80 in each byte whose pin fired in the
// column before. A run keeps the columns of its first column's parity,
// found for every pin by filling each run from its start; a run that goes
// on from a fired column starts, in effect, one column earlier.
PIN_AVX2 __m256i thinbyte(__m256i x, __m256i in) {
    const __m256i first = bytemask(0xAA);   // columns 0, 2, 4, 6
    __m256i starts = _mm256_andnot_si256(_mm256_or_si256(later(x, 1), in), x);
    __m256i fill = _mm256_and_si256(starts, first), along = x;
    fill = _mm256_or_si256(fill, _mm256_and_si256(along, later(fill, 1)));
    along = _mm256_and_si256(along, later(along, 1));
    fill = _mm256_or_si256(fill, _mm256_and_si256(along, later(fill, 2)));
    along = _mm256_and_si256(along, later(along, 2));
    fill = _mm256_or_si256(fill, _mm256_and_si256(along, later(fill, 4)));
    return _mm256_or_si256(_mm256_and_si256(fill, first),
                           _mm256_andnot_si256(fill, _mm256_and_si256(x, bytemask(0x55))));
}

// 0x80 in byte i when bit i of pins is set: the reverse of a movemask.
PIN_AVX2 __m256i unmask(uint32_t pins) {
    const __m256i pick = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                          2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(0x8040201008040201ll);
    __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(int(pins)), pick);
    __m256i on = _mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit);
    return _mm256_and_si256(on, bytemask(0x80));
}

// The last column's bit (bit 0 of each byte) moved up where the next byte
// position's first column takes it.
PIN_AVX2 __m256i lastcolumn(__m256i y) {
    return _mm256_and_si256(_mm256_slli_epi16(y, 7), bytemask(0x80));
}

// One dot word from its four vectors of rows: lower lanes as sse2's first
// four vectors, upper lanes rows 23 to 16 in slots 0 to 7 and zeros, each
// lane regrouped on its own, as unpacks work per lane. Byte i of a vector
// then stands for bit i of a column's pins.
PIN_AVX2 void avx2word(__m256i x0, __m256i x1, __m256i x2, __m256i x3, bool thin, uint32_t& fired,
                       unsigned char* out) {
    __m256i any = _mm256_or_si256(_mm256_or_si256(x0, x1), _mm256_or_si256(x2, x3));
    if (_mm256_testz_si256(any, any)) {
        std::memset(out, 0, 96);
        fired = 0;
        return;
    }
    __m256i b0 = _mm256_unpacklo_epi8(x0, x1), b1 = _mm256_unpackhi_epi8(x0, x1);
    __m256i b2 = _mm256_unpacklo_epi8(x2, x3), b3 = _mm256_unpackhi_epi8(x2, x3);
    __m256i c0 = _mm256_unpacklo_epi8(b0, b1), c1 = _mm256_unpackhi_epi8(b0, b1);
    __m256i c2 = _mm256_unpacklo_epi8(b2, b3), c3 = _mm256_unpackhi_epi8(b2, b3);
    __m256i d0 = _mm256_unpacklo_epi8(c0, c1), d1 = _mm256_unpackhi_epi8(c0, c1);
    __m256i d2 = _mm256_unpacklo_epi8(c2, c3), d3 = _mm256_unpackhi_epi8(c2, c3);
    // e[p]: byte position 3 - p, so columns 8p to 8p + 7.
    __m256i e[4] = {_mm256_unpackhi_epi64(d1, d3), _mm256_unpacklo_epi64(d1, d3),
                    _mm256_unpackhi_epi64(d0, d2), _mm256_unpacklo_epi64(d0, d2)};
    if (thin) {
        __m256i in = unmask(fired);
        for (__m256i& v : e) in = lastcolumn(v = thinbyte(v, in));
        fired = uint32_t(_mm256_movemask_epi8(in));
    }
    // Column by column, as each store's last byte is the next column's first.
    for (int p = 0; p < 4; ++p) {
        __m256i v = e[p];
        for (int s = 0; s < 8; ++s) {
            uint32_t pins = uint32_t(_mm256_movemask_epi8(v));
            std::memcpy(out + 3 * (8 * p + s), &pins, 4);
            v = _mm256_add_epi8(v, v);
        }
    }
}

// Words k to k + n - 1 (n <= 4) of row a in the lower lane and of row b in
// the upper (b < 0: zeros); nothing past them is read. This and slotwords
// are taken in line, so that the row numbers fold into the loads and the
// vectors stay out of memory.
PIN_AVX2 inline __attribute__((always_inline)) __m256i fourwords(const uint32_t* const rows[24],
                                                                 int k, int n, int a, int b) {
    __m128i lo, hi = _mm_setzero_si128();
    if (n == 4) {
        lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[a] + k));
        if (b >= 0) hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[b] + k));
    } else {
        __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(n), _mm_setr_epi32(0, 1, 2, 3));
        lo = _mm_maskload_epi32(reinterpret_cast<const int*>(rows[a] + k), mask);
        if (b >= 0) hi = _mm_maskload_epi32(reinterpret_cast<const int*>(rows[b] + k), mask);
    }
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Four rows' words k to k + 3 (per lane) turned into each word's vector of
// the four rows, the rows in slots 0 to 3 as given.
PIN_AVX2 inline __attribute__((always_inline)) void slotwords(const uint32_t* const rows[24], int k,
                                                              int n, const int (&r)[8],
                                                              __m256i w[4]) {
    __m256i a = fourwords(rows, k, n, r[0], r[4]), b = fourwords(rows, k, n, r[1], r[5]);
    __m256i c = fourwords(rows, k, n, r[2], r[6]), d = fourwords(rows, k, n, r[3], r[7]);
    __m256i t0 = _mm256_unpacklo_epi32(a, b), t1 = _mm256_unpackhi_epi32(a, b);
    __m256i t2 = _mm256_unpacklo_epi32(c, d), t3 = _mm256_unpackhi_epi32(c, d);
    w[0] = _mm256_unpacklo_epi64(t0, t2);
    w[1] = _mm256_unpackhi_epi64(t0, t2);
    w[2] = _mm256_unpacklo_epi64(t1, t3);
    w[3] = _mm256_unpackhi_epi64(t1, t3);
}

// Four words at a time: each row's words are read together and turned into
// the word-by-word vectors with a 4 by 4 transpose per lane.
PIN_AVX2 void avx2(const uint32_t* const rows[24], int k, int n, bool thin, uint32_t& fired,
                   unsigned char* out) {
    static const int r0[8] = {7, 6, 5, 4, 23, 22, 21, 20}, r1[8] = {3, 2, 1, 0, 19, 18, 17, 16};
    static const int r2[8] = {15, 14, 13, 12, -1, -1, -1, -1},
                     r3[8] = {11, 10, 9, 8, -1, -1, -1, -1};
    for (; n > 0; k += 4, n -= 4, out += 4 * 96) {
        int m = n < 4 ? n : 4;
        __m256i x0[4], x1[4], x2[4], x3[4];
        slotwords(rows, k, m, r0, x0);
        slotwords(rows, k, m, r1, x1);
        slotwords(rows, k, m, r2, x2);
        slotwords(rows, k, m, r3, x3);
        for (int j = 0; j < m; ++j) avx2word(x0[j], x1[j], x2[j], x3[j], thin, fired, out + 96 * j);
    }
}

#endif

// The one-word turns, word after word.
template <void (*word)(const uint32_t* const*, int, bool, uint32_t&, unsigned char*)>
void eachword(const uint32_t* const rows[24], int k, int n, bool thin, uint32_t& fired,
              unsigned char* out) {
    for (int j = 0; j < n; ++j) word(rows, k + j, thin, fired, out + 96 * j);
}

struct turns {
    pinturn list[3];
    int n = 0;
};

turns findturns() {
    turns t;
#if defined(PIN_X86) && defined(__SSE2__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) t.list[t.n++] = {"avx2", avx2};
    t.list[t.n++] = {"sse2", eachword<sse2word>};
#endif
    t.list[t.n++] = {"plain", eachword<plainword>};
    return t;
}

const turns& hostturns() {
    static const turns t = findturns();
    return t;
}

const pinturnfn fastest = hostturns().list[0].turn;

}   // namespace

void pinwords(const uint32_t* const rows[24], int k, int n, bool thin, uint32_t& fired,
              unsigned char* out) {
    fastest(rows, k, n, thin, fired, out);
}

int pinturns(const pinturn** list) {
    *list = hostturns().list;
    return hostturns().n;
}

}   // namespace nec
