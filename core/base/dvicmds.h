// What each DVI opcode is and how many parameter bytes follow it, for the
// page interpreter and for the packets of virtual fonts, which are DVI too.
//   set_char_0..127, set1..4 c, set_rule a[4] b[4], put1..4 c, put_rule a b,
//   nop, bop c0[4]..c9[4] p[4], eop, push, pop, right1..4 b, w0, w1..4 b,
//   x0, x1..4 b, down1..4 a, y0, y1..4 a, z0, z1..4 a, fnt_num_0..63,
//   fnt1..4 k, xxx1..4 k x[k], fnt_def1..4 k c[4] s[4] d[4] a[1] l[1] n[a+l],
//   pre, post, post_post, 250..255 undefined.
#pragma once
#include <cstdint>

enum opkind : uint8_t {
    SETCHAR, SET, SETRULE, PUT, PUTRULE, NOP, BOP, EOP, PUSH, POP,
    RIGHT, WMOVE, XMOVE, DOWN, YMOVE, ZMOVE, FNTNUM, FNT, XXX, FNTDEF,
    PRE, POST, POSTPOST, UNDEFINED
};

struct opinfo {
    opkind kind;
    uint8_t len;     // parameter bytes read before the command acts
    bool sign;       // read sign-extended
};

constexpr opinfo dviop(int o) {
    if (o < 128) return {SETCHAR, 0, false};
    if (o < 132) return {SET, (uint8_t)(o - 127), false};
    if (o == 132) return {SETRULE, 0, false};
    if (o < 137) return {PUT, (uint8_t)(o - 132), false};
    if (o == 137) return {PUTRULE, 0, false};
    if (o == 138) return {NOP, 0, false};
    if (o == 139) return {BOP, 0, false};
    if (o == 140) return {EOP, 0, false};
    if (o == 141) return {PUSH, 0, false};
    if (o == 142) return {POP, 0, false};
    if (o < 147) return {RIGHT, (uint8_t)(o - 142), true};
    if (o < 152) return {WMOVE, (uint8_t)(o - 147), true};
    if (o < 157) return {XMOVE, (uint8_t)(o - 152), true};
    if (o < 161) return {DOWN, (uint8_t)(o - 156), true};
    if (o < 166) return {YMOVE, (uint8_t)(o - 161), true};
    if (o < 171) return {ZMOVE, (uint8_t)(o - 166), true};
    if (o < 235) return {FNTNUM, 0, false};
    if (o < 239) return {FNT, (uint8_t)(o - 234), false};
    if (o < 243) return {XXX, (uint8_t)(o - 238), false};
    if (o < 247) return {FNTDEF, (uint8_t)(o - 242), false};
    if (o == 247) return {PRE, 0, false};
    if (o == 248) return {POST, 0, false};
    if (o == 249) return {POSTPOST, 0, false};
    return {UNDEFINED, 0, false};
}

// Bytes of a rule's two dimensions, read after its opcode.
constexpr int RULEBYTES = 8;

// The commands a character packet may hold: everything that draws, moves,
// selects a font or is a \special; nothing that begins or ends a page or
// defines a font.
constexpr bool inpacket(opkind k) {
    return k != BOP && k != EOP && k != FNTDEF && k != PRE && k != POST && k != POSTPOST &&
           k != UNDEFINED;
}
