// The GF (generic font) commands by their opcodes, named as GFtype names
// them. Numbered families take their parameter in 1 to 4 bytes (paint1..3,
// skip1..3, xxx1..4): the opcode of the n-byte form is the first one plus
// n - 1.
#pragma once

namespace gfop {
constexpr int paint_0 = 0;   // paint_0 .. paint_63: paint d pixels
constexpr int paint1 = 64;   // paint1 .. paint3 d
constexpr int boc = 67;      // c[4] p[4] min_m[4] max_m[4] min_n[4] max_n[4]
constexpr int boc1 = 68;     // c[1] del_m[1] max_m[1] del_n[1] max_n[1]
constexpr int eoc = 69;
constexpr int skip0 = 70;   // skip0, skip1 .. skip3 d
constexpr int skip1 = 71;
constexpr int new_row_0 = 74;   // new_row_0 .. new_row_164
constexpr int new_row_164 = 238;
constexpr int xxx1 = 239;   // xxx1 .. xxx4 k x[k]: specials
constexpr int yyy = 243;    // y[4]
constexpr int no_op = 244;
constexpr int char_loc = 245;    // c[1] dx[4] dy[4] w[4] p[4]
constexpr int char_loc0 = 246;   // c[1] dm[1] w[4] p[4]
constexpr int pre = 247;         // i[1] k[1] x[k]
constexpr int post = 248;
constexpr int post_post = 249;   // q[4] i[1] 223 223 223 223 ...

constexpr int gf_id_byte = 131;
constexpr int padding = 223;   // the bytes that end the file after post_post
}   // namespace gfop
