// The PK (packed font) commands by their opcodes, named as PKtype names
// them. Every other flag byte (0 .. 239) starts a character packet.
#pragma once

namespace pkop {
constexpr int pk_xxx1 = 240;   // pk_xxx1 .. pk_xxx4 k x[k]: specials
constexpr int pk_yyy = 244;    // y[4]
constexpr int pk_post = 245;
constexpr int pk_no_op = 246;
constexpr int pk_pre = 247;   // i[1] k[1] x[k] ds[4] cs[4] hppp[4] vppp[4]
// 248 .. 255 are undefined.

constexpr int pk_id = 89;
}   // namespace pkop
