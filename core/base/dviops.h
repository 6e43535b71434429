// The DVI commands by their opcodes, named as DVItype names them. Commands
// with a numbered family (set1..set4, right1..right4, ...) take their
// parameter in 1 to 4 bytes: the opcode of the n-byte form is the first
// one plus n - 1.
#pragma once

namespace dviop {
constexpr int set_char_0 = 0;   // set_char_0 .. set_char_127: typeset character 0 .. 127
constexpr int set1 = 128;       // set1 .. set4 c
constexpr int set_rule = 132;   // a[4] b[4]
constexpr int put1 = 133;       // put1 .. put4 c
constexpr int put_rule = 137;
constexpr int nop = 138;
constexpr int bop = 139;   // c0[4] .. c9[4] p[4]
constexpr int eop = 140;
constexpr int push = 141;
constexpr int pop = 142;
constexpr int right1 = 143;   // right1 .. right4 b
constexpr int w0 = 147;       // w0, w1 .. w4 b
constexpr int w1 = 148;
constexpr int x0 = 152;   // x0, x1 .. x4 b
constexpr int x1 = 153;
constexpr int down1 = 157;   // down1 .. down4 a
constexpr int y0 = 161;      // y0, y1 .. y4 a
constexpr int y1 = 162;
constexpr int z0 = 166;   // z0, z1 .. z4 a
constexpr int z1 = 167;
constexpr int fnt_num_0 = 171;   // fnt_num_0 .. fnt_num_63
constexpr int fnt1 = 235;        // fnt1 .. fnt4 k
constexpr int xxx1 = 239;        // xxx1 .. xxx4 k x[k]: \special
constexpr int fnt_def1 = 243;    // fnt_def1 .. fnt_def4 k c[4] s[4] d[4] a[1] l[1] n[a+l]
constexpr int pre = 247;         // i[1] num[4] den[4] mag[4] k[1] x[k]
constexpr int post = 248;        // p[4] num[4] den[4] mag[4] l[4] u[4] s[2] t[2]
constexpr int post_post = 249;   // q[4] i[1] 223 223 223 223 ...
// 250 .. 255 are undefined.

constexpr int id_byte = 2;     // the DVI format this system reads
constexpr int padding = 223;   // the bytes that end the file after post_post
}   // namespace dviop
