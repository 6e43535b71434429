// What each DVI opcode is and how many parameter bytes follow it, for the
// page interpreter and for the packets of virtual fonts, which are DVI too.
//   set_char_0..127, set1..4 c, set_rule a[4] b[4], put1..4 c, put_rule a b,
//   nop, bop c0[4]..c9[4] p[4], eop, push, pop, right1..4 b, w0, w1..4 b,
//   x0, x1..4 b, down1..4 a, y0, y1..4 a, z0, z1..4 a, fnt_num_0..63,
//   fnt1..4 k, xxx1..4 k x[k], fnt_def1..4 k c[4] s[4] d[4] a[1] l[1] n[a+l],
//   pre, post, post_post, 250..255 undefined.
#pragma once
#include <cstdint>

#include "core/base/dviops.h"

enum opkind : uint8_t {
    SETCHAR,
    SET,
    SETRULE,
    PUT,
    PUTRULE,
    NOP,
    BOP,
    EOP,
    PUSH,
    POP,
    RIGHT,
    WMOVE,
    XMOVE,
    DOWN,
    YMOVE,
    ZMOVE,
    FNTNUM,
    FNT,
    XXX,
    FNTDEF,
    PRE,
    POST,
    POSTPOST,
    UNDEFINED
};

struct opinfo {
    opkind kind;
    uint8_t len;   // parameter bytes read before the command acts
    bool sign;     // read sign-extended
};

// The command of opcode o.
constexpr opinfo dvicmd(int o) {
    // The n-byte form of a family: its parameter length counted from its first opcode.
    auto len = [o](int first) { return (uint8_t)(o - first + 1); };
    if (o < dviop::set1) return {SETCHAR, 0, false};
    if (o < dviop::set_rule) return {SET, len(dviop::set1), false};
    if (o == dviop::set_rule) return {SETRULE, 0, false};
    if (o < dviop::put_rule) return {PUT, len(dviop::put1), false};
    if (o == dviop::put_rule) return {PUTRULE, 0, false};
    if (o == dviop::nop) return {NOP, 0, false};
    if (o == dviop::bop) return {BOP, 0, false};
    if (o == dviop::eop) return {EOP, 0, false};
    if (o == dviop::push) return {PUSH, 0, false};
    if (o == dviop::pop) return {POP, 0, false};
    if (o < dviop::w0) return {RIGHT, len(dviop::right1), true};
    if (o < dviop::x0) return {WMOVE, len(dviop::w1), true};
    if (o < dviop::down1) return {XMOVE, len(dviop::x1), true};
    if (o < dviop::y0) return {DOWN, len(dviop::down1), true};
    if (o < dviop::z0) return {YMOVE, len(dviop::y1), true};
    if (o < dviop::fnt_num_0) return {ZMOVE, len(dviop::z1), true};
    if (o < dviop::fnt1) return {FNTNUM, 0, false};
    if (o < dviop::xxx1) return {FNT, len(dviop::fnt1), false};
    if (o < dviop::fnt_def1) return {XXX, len(dviop::xxx1), false};
    if (o < dviop::pre) return {FNTDEF, len(dviop::fnt_def1), false};
    if (o == dviop::pre) return {PRE, 0, false};
    if (o == dviop::post) return {POST, 0, false};
    if (o == dviop::post_post) return {POSTPOST, 0, false};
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
