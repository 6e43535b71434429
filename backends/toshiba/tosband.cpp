// buildband: 24 rows of the page bitmap as the print head's columns.
//
// A column word has its four bytes in stream order (byte g at the lowest
// address). The rows are turned into columns 128 at a time: the words of
// four neighbouring row words of the 24 rows go into four 32 x 32 bit
// matrices side by side (the lanes of one vector), which are transposed in
// five steps of masked swaps (Hacker's Delight, 7-3). Each band row is put
// at the matrix row that sends its pixel to its own bit of its own byte, so
// the transposed words are the column words without their 0x40 marks.
#include "backends/toshiba/tosband.h"

#include <cstring>
#include <initializer_list>

#include "backends/toshiba/membitmap.h"

namespace {

typedef uint32_t vec __attribute__((vector_size(16)));   // one word of four matrices
constexpr int LANES = 4;

const uint32_t blankrow[TSHWORDS] = {};   // stands for rows below row 0 and rows never drawn

constexpr uint32_t MARKS = 0x40404040u;

inline void putword(uint8_t* dst, uint32_t v) { std::memcpy(dst, &v, 4); }

template <int j>
inline void swapstep(vec* a, uint32_t m) {
    for (int b = 0; b < 32; b += 2 * j)
        for (int k = b; k < b + j; k++) {
            vec t = (a[k] ^ (a[k + j] >> j)) & m;
            a[k] ^= t;
            a[k + j] ^= t << j;
        }
}

// Row i of each matrix (bit 31 - c is column c) becomes its column i:
// afterwards bit 31 - i of word c is what bit 31 - c of word i was.
inline void transpose(vec* a) {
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
// Lane l holds columns 32l to 32l + 31 of the 128, so the lanes are thinned
// side by side as if the column before each were blank, and then mended
// from the left: where that column really printed a dot, the run of dots
// that the lane starts with comes out the other way round. r[x] marks, per
// lane, the pins that have a dot in every column from the lane's first to
// its column x. last is the thinned column before the 128, and becomes the
// last of them.
inline void thin(vec* a, uint32_t& last) {
    vec o = {last, 0, 0, 0}, run = ~vec{}, r[32];
    for (int x = 0; x < 32; x++) {
        o = a[x] & ~o;
        run &= a[x];
        a[x] = o;
        r[x] = run;
    }
    vec fix = {0, 0, 0, 0};
    uint32_t p = o[0];
    for (int l = 1; l < LANES; l++) {
        fix[l] = p;
        p = o[l] ^ (run[l] & p);
    }
    last = p;
    // r[x] only loses pins as x grows: nothing to mend unless the first
    // column of some lane goes on with a dot that the lane before printed.
    vec first = r[0] & fix;
    if ((first[1] | first[2] | first[3]) == 0) return;
    for (int x = 0; x < 32; x++) a[x] ^= r[x] & fix;
}

// Column x of each lane to its place: four words of four lanes turned into
// four runs of four columns.
inline void putcolumns(const vec* a, uint8_t* dst) {
    for (int x = 0; x < 32; x += 4) {
        vec t0 = __builtin_shufflevector(a[x], a[x + 1], 0, 4, 1, 5);
        vec t1 = __builtin_shufflevector(a[x], a[x + 1], 2, 6, 3, 7);
        vec t2 = __builtin_shufflevector(a[x + 2], a[x + 3], 0, 4, 1, 5);
        vec t3 = __builtin_shufflevector(a[x + 2], a[x + 3], 2, 6, 3, 7);
        vec u[LANES] = {__builtin_shufflevector(t0, t2, 0, 1, 4, 5) | MARKS,
                        __builtin_shufflevector(t0, t2, 2, 3, 6, 7) | MARKS,
                        __builtin_shufflevector(t1, t3, 0, 1, 4, 5) | MARKS,
                        __builtin_shufflevector(t1, t3, 2, 3, 6, 7) | MARKS};
        for (int l = 0; l < LANES; l++) std::memcpy(dst + 4 * (32 * l + x), &u[l], 16);
    }
}

// Words w to w + 3 of the rows as 128 columns at dst.
void wordgroup(const uint32_t* const* rows, int w, uint32_t& last, uint8_t* dst) {
    // Band row 6g + k at matrix row 26 - 8g + k: after the transpose it is
    // bit 5 - k of byte g. Matrix rows 0, 1, 8, 9, 16, 17, 24, 25 stay empty.
    vec a[32];
    for (int i : {0, 1, 8, 9, 16, 17, 24, 25}) a[i] = vec{};
    for (int g = 0; g < 4; g++)
        for (int k = 0; k < 6; k++) std::memcpy(&a[26 - 8 * g + k], rows[6 * g + k] + w, 16);
    transpose(a);
    thin(a, last);
    putcolumns(a, dst);
}

}   // namespace

// Rows below row 0 (the lowest band reaches down to row -12) are blank, and
// so are rows never drawn since the clear.
size_t buildband(int16_t top, uint8_t* dst) {
    if (!anydrawn(top - 23, top)) {
        putword(dst, MARKS);
        return 1;
    }
    const uint32_t* rows[24];
    for (int j = 0; j < 24; j++) {
        int r = top - j;
        rows[j] = r >= 0 && mb.drawn[r] ? tshrow(r) : blankrow;
    }
    vec inkv[TSHWORDS / LANES] = {};
    for (int j = 0; j < 24; j++)
        for (int v = 0; v < TSHWORDS / LANES; v++) {
            vec row;
            std::memcpy(&row, rows[j] + LANES * v, sizeof row);
            inkv[v] |= row;
        }
    uint32_t ink[TSHWORDS];
    std::memcpy(ink, inkv, sizeof ink);
    int lastw = TSHWORDS - 1;
    while (lastw >= 0 && ink[lastw] == 0) lastw--;
    if (lastw < 0) {
        putword(dst, MARKS);
        return 1;
    }
    uint32_t last = 0;
    for (int w = 0; w <= lastw; w += LANES) {
        uint8_t* out = dst + 4 * 32 * w;
        if ((ink[w] | ink[w + 1] | ink[w + 2] | ink[w + 3]) == 0) {
            for (int c = 0; c < 32 * LANES; c++) putword(out + 4 * c, MARKS);
            last = 0;
        } else {
            wordgroup(rows, w, last, out);
        }
    }
    return size_t(32 * lastw + 32 - __builtin_ctz(ink[lastw]));
}
