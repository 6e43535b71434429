// buildband: 24 rows of the page bitmap as the print head's columns.
//
// A column word has its four bytes in stream order (byte g at the lowest
// address). The rows are turned into columns a group of row words at a
// time: word w + l of the 24 rows goes into lane l of a 32 x 32 bit matrix
// of vectors, transposed in five steps of masked swaps (Hacker's Delight,
// 7-3). Each band row is put at the matrix row that sends its pixel to its
// own bit of its own byte, so the transposed words are the column words
// without their 0x40 marks. Vectors of four lanes (SSE2 on x86-64, plain
// words elsewhere) always; of eight where the machine has AVX2, chosen once.
#include "backends/toshiba/tosband.h"

#include <cstring>
#include <initializer_list>

#include "backends/toshiba/tospage.h"

namespace toshiba {

namespace {

typedef uint32_t vec4 __attribute__((vector_size(16)));
typedef uint32_t vec8 __attribute__((vector_size(32)));

#define INLINE __attribute__((always_inline)) inline

const uint32_t norow[TSHWORDS] = {};   // stands for rows below row 0 and rows never drawn

constexpr uint32_t MARKS = 0x40404040u;

INLINE void putword(uint8_t* dst, uint32_t v) { std::memcpy(dst, &v, 4); }

template <int j, class V>
INLINE void swapstep(V* a, uint32_t m) {
    for (int b = 0; b < 32; b += 2 * j)
        for (int k = b; k < b + j; k++) {
            V t = (a[k] ^ (a[k + j] >> j)) & m;
            a[k] ^= t;
            a[k + j] ^= t << j;
        }
}

// Row i of each matrix (bit 31 - c is column c) becomes its column i:
// afterwards bit 31 - i of word c is what bit 31 - c of word i was.
template <class V>
INLINE void transpose(V* a) {
    swapstep<16>(a, 0x0000FFFFu);
    swapstep<8>(a, 0x00FF00FFu);
    swapstep<4>(a, 0x0F0F0F0Fu);
    swapstep<2>(a, 0x33333333u);
    swapstep<1>(a, 0x55555555u);
}

// The print head cannot fire a pin in two neighbouring columns: each column
// loses the dots that the column before it (already thinned) prints, so a
// run of dots in one pin row comes out dot, gap, dot, gap. The four bytes
// of a column are thinned together, as one word without its marks.
//
// Lane l holds columns 32l to 32l + 31 of the group, so the lanes are
// thinned side by side as if the column before each were blank, and then
// mended from the left: where that column really printed a dot, the run of
// dots that the lane starts with comes out the other way round. r[x] marks,
// per lane, the pins that have a dot in every column from the lane's first
// to its column x. last is the thinned column before the group, and becomes
// the last of it.
template <class V, int L>
INLINE void thin(V* a, uint32_t& last) {
    V o = {}, run = ~V{}, r[32];
    o[0] = last;
    for (int x = 0; x < 32; x++) {
        o = a[x] & ~o;
        run &= a[x];
        a[x] = o;
        r[x] = run;
    }
    V fix = {};
    uint32_t p = o[0];
    for (int l = 1; l < L; l++) {
        fix[l] = p;
        p = o[l] ^ (run[l] & p);
    }
    last = p;
    // r[x] only loses pins as x grows: nothing to mend unless the first
    // column of some lane goes on with a dot that the lane before printed.
    V first = r[0] & fix;
    uint32_t any = 0;
    for (int l = 1; l < L; l++) any |= first[l];
    if (any == 0) return;
    for (int x = 0; x < 32; x++) a[x] ^= r[x] & fix;
}

// Columns x to x + 3 of four lanes to their places: four words of four
// lanes turned into four runs of four columns.
INLINE void putfour(vec4 a0, vec4 a1, vec4 a2, vec4 a3, uint8_t* dst) {
    vec4 t0 = __builtin_shufflevector(a0, a1, 0, 4, 1, 5);
    vec4 t1 = __builtin_shufflevector(a0, a1, 2, 6, 3, 7);
    vec4 t2 = __builtin_shufflevector(a2, a3, 0, 4, 1, 5);
    vec4 t3 = __builtin_shufflevector(a2, a3, 2, 6, 3, 7);
    vec4 u[4] = {__builtin_shufflevector(t0, t2, 0, 1, 4, 5) | MARKS,
                 __builtin_shufflevector(t0, t2, 2, 3, 6, 7) | MARKS,
                 __builtin_shufflevector(t1, t3, 0, 1, 4, 5) | MARKS,
                 __builtin_shufflevector(t1, t3, 2, 3, 6, 7) | MARKS};
    for (int l = 0; l < 4; l++) std::memcpy(dst + 4 * 32 * l, &u[l], 16);
}

INLINE void putcolumns(const vec4* a, uint8_t* dst) {
    for (int x = 0; x < 32; x += 4) putfour(a[x], a[x + 1], a[x + 2], a[x + 3], dst + 4 * x);
}

INLINE vec4 half(const vec8& v, int h) {
    return h == 0 ? __builtin_shufflevector(v, v, 0, 1, 2, 3)
                  : __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

INLINE void putcolumns(const vec8* a, uint8_t* dst) {
    for (int h = 0; h < 2; h++)
        for (int x = 0; x < 32; x += 4)
            putfour(half(a[x], h), half(a[x + 1], h), half(a[x + 2], h), half(a[x + 3], h),
                    dst + 4 * (128 * h + x));
}

// Bit x of blank[l]: column 32 l + x is blank (after the thinning).
template <class V>
INLINE void blankbits(const V* a, uint32_t* blank) {
    V m = {};
    for (int x = 0; x < 32; x++) m |= V(a[x] == 0) & (1u << x);
    std::memcpy(blank, &m, sizeof m);
}

// Words w to w + L - 1 of the rows as 32 L columns at dst, and which of
// them are blank at blank + w.
template <class V, int L>
INLINE void wordgroup(const uint32_t* const* rows, int w, uint32_t& last, uint8_t* dst,
                      uint32_t* blank) {
    // Band row 6g + k at matrix row 26 - 8g + k: after the transpose it is
    // bit 5 - k of byte g. Matrix rows 0, 1, 8, 9, 16, 17, 24, 25 stay empty.
    V a[32];
    for (int i : {0, 1, 8, 9, 16, 17, 24, 25}) a[i] = V{};
    for (int g = 0; g < 4; g++)
        for (int k = 0; k < 6; k++) std::memcpy(&a[26 - 8 * g + k], rows[6 * g + k] + w, sizeof(V));
    transpose(a);
    thin<V, L>(a, last);
    if (blank != nullptr) blankbits(a, blank + w);
    putcolumns(a, dst);
}

template <class V, int L>
INLINE size_t columns(const uint32_t* const* rows, uint8_t* dst, uint32_t* blank) {
    static_assert(TSHWORDS % L == 0, "whole groups of words");
    V inkv[TSHWORDS / L] = {};
    for (int j = 0; j < 24; j++)
        for (int v = 0; v < TSHWORDS / L; v++) {
            V row;
            std::memcpy(&row, rows[j] + L * v, sizeof row);
            inkv[v] |= row;
        }
    uint32_t ink[TSHWORDS];
    std::memcpy(ink, inkv, sizeof ink);
    int lastw = TSHWORDS - 1;
    while (lastw >= 0 && ink[lastw] == 0) lastw--;
    if (lastw < 0) {
        putword(dst, MARKS);
        if (blank != nullptr) blank[0] = ~0u;
        return 1;
    }
    uint32_t last = 0;
    for (int v = 0; v <= lastw / L; v++) {
        uint8_t* out = dst + 4 * 32 * L * v;
        uint32_t any = 0;
        for (int l = 0; l < L; l++) any |= ink[L * v + l];
        if (any == 0) {
            for (int c = 0; c < 32 * L; c++) putword(out + 4 * c, MARKS);
            if (blank != nullptr)
                for (int l = 0; l < L; l++) blank[L * v + l] = ~0u;
            last = 0;
        } else {
            wordgroup<V, L>(rows, L * v, last, out, blank);
        }
    }
    return size_t(32 * lastw + 32 - __builtin_ctz(ink[lastw]));
}

size_t columns4(const uint32_t* const* rows, uint8_t* dst, uint32_t* blank) {
    return columns<vec4, 4>(rows, dst, blank);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) size_t columns8(const uint32_t* const* rows, uint8_t* dst,
                                                uint32_t* blank) {
    return columns<vec8, 8>(rows, dst, blank);
}
#endif

}   // namespace

std::vector<bandform> bandforms() {
    std::vector<bandform> forms;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) forms.push_back({"avx2", columns8});
#endif
    forms.push_back({"four lanes", columns4});
    return forms;
}

namespace {

// The first of bandforms, chosen without allocating: the first page may be
// turned into columns on the thread that prints behind the drawing, where
// running out of memory could not end the run.
size_t (*fastestband())(const uint32_t* const* rows, uint8_t* dst, uint32_t* blank) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) return columns8;
#endif
    return columns4;
}

}   // namespace

size_t bandcolumns(const uint32_t* const rows[24], uint8_t* dst, uint32_t* blank) {
    static const auto best = fastestband();
    return best(rows, dst, blank);
}

// Rows below row 0 (the lowest band reaches down to row -12) are blank, and
// so are rows never drawn since the clear.
void bandrows(int16_t top, const uint32_t* rows[24]) {
    for (int j = 0; j < 24; j++) {
        int r = top - j;
        rows[j] = r >= 0 && prtdrawn(r) ? prtrow(r) : norow;
    }
}

size_t buildband(int16_t top, uint8_t* dst, uint32_t* blank) {
    if (!anydrawn(top - 23, top)) {
        putword(dst, MARKS);
        if (blank != nullptr) blank[0] = ~0u;
        return 1;
    }
    const uint32_t* rows[24];
    bandrows(top, rows);
    return bandcolumns(rows, dst, blank);
}

}   // namespace toshiba
