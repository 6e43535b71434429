// Reading a VF file: the whole file is in memory, so every check is a
// comparison with its size and every fault has a byte offset.
#include "core/fonts/vf.h"

#include <utility>

#include "core/base/dvicmds.h"
#include "core/base/msgfmt.h"

namespace {

// parsevf picks its branch by comparing with LONGCHAR and FNTDEF4, so the order of these opcodes
// matters as well as their values.
constexpr int VFPRE = 247, VFPOST = 248, LONGCHAR = 242, FNTDEF1 = 243, FNTDEF4 = 246;
constexpr int PACKETSTACK = 100;   // pushes inside one packet, as on a page

// A reading position in the file that remembers the first fault.
struct vfreader {
    const std::vector<uint8_t>& b;
    size_t p = 0;
    vffault fault;

    // Returns false in every case, so a reader can report and give up in one return statement.
    bool fail(int64_t at, std::string why) {
        if (!fault.damaged) fault = vffault{true, at, std::move(why)};
        return false;
    }
    // n more bytes from p, or the fault of a file that ends first.
    bool need(size_t n, const char* what) {
        // Testing n against the size first keeps the subtraction from wrapping below zero; p + n
        // is never formed, so it cannot overflow.
        if (n <= b.size() && p <= b.size() - n) return true;
        return fail(static_cast<int64_t>(b.size()),
                    strfmt("the file ends inside %s that starts at byte %zu", what, p));
    }
    // Big-endian and without a bounds check: the caller must have made sure of the n bytes. With n
    // = 0 it reads nothing and gives 0.
    uint32_t u(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | b[p++];
        return v;
    }
    int32_t s(int n) {
        uint32_t v = u(n);
        int bits = 8 * n;
        // Sign extension for fewer than four bytes: FF FF FE read with n = 3 has bit 23 set, so
        // the top byte is filled with ones and the result is -2. Four bytes need none, and a shift
        // by 32 would be undefined.
        if (bits < 32 && (v & (UINT32_C(1) << (bits - 1)))) v |= ~((UINT32_C(1) << bits) - 1);
        return static_cast<int32_t>(v);
    }
};

bool readpre(vfreader& r, vfont& vf) {
    if (r.b.empty() || r.b[0] != VFPRE) return r.fail(0, "it does not begin with pre (247)");
    if (r.b.size() < 2) return r.fail(1, "the file ends after its first byte");
    if (r.b[1] != VFID) return r.fail(1, strfmt("its id is %d, not %d", r.b[1], VFID));
    r.p = 2;
    if (!r.need(1, "the preamble")) return false;
    size_t k = r.u(1);
    // The k bytes of comment and the two four-byte fields after it are checked together.
    if (!r.need(k + 8, "the preamble")) return false;
    r.p += k;
    vf.checksum = r.u(4);
    vf.designsize = r.s(4);
    return true;
}

bool readfntdef(vfreader& r, vfont& vf, int o) {
    size_t at = r.p;
    int n = o - FNTDEF1 + 1;
    // Opcode, n bytes of font number, then 14 = 4 + 4 + 4 + 1 + 1 for c, s, d and the two name
    // lengths. Opcode 244 gives n = 2, so 17 bytes.
    if (!r.need(1 + n + 14, "a font definition")) return false;
    ++r.p;
    vflocal l;
    l.offset = static_cast<int64_t>(at);
    l.k = static_cast<int32_t>(r.u(n));
    l.c = r.u(4);
    l.s = r.s(4);
    l.d = r.s(4);
    size_t a = r.u(1), len = r.u(1);
    if (!r.need(a + len, "a font definition")) return false;
    l.arealen = static_cast<uint8_t>(a);
    l.name.assign(reinterpret_cast<const char*>(r.b.data() + r.p), a + len);
    r.p += a + len;
    if (vflocalfont(vf, l.k))
        return r.fail(l.offset, strfmt("font %ld is defined twice", static_cast<long>(l.k)));
    vf.fonts.push_back(std::move(l));
    return true;
}

// short_char0..241 and long_char: the packet's place and width are kept.
bool readchar(vfreader& r, vfont& vf, int o) {
    size_t at = r.p;
    uint32_t cc;
    int32_t tfm;
    size_t len;
    if (o == LONGCHAR) {
        if (!r.need(13, "a character")) return false;
        ++r.p;
        int32_t pl = r.s(4);
        // Tested before the cast, which would turn a negative length into a huge size_t.
        if (pl < 0)
            return r.fail(static_cast<int64_t>(at),
                          strfmt("a packet length of %ld", static_cast<long>(pl)));
        len = static_cast<size_t>(pl);
        cc = r.u(4);
        tfm = r.s(4);
    } else {
        if (!r.need(5, "a character")) return false;
        ++r.p;
        len = static_cast<size_t>(o);
        cc = r.u(1);
        tfm = static_cast<int32_t>(r.u(3));
    }
    if (!r.need(len, "the packet of a character")) return false;
    // A larger code still has its packet stepped over, so the next command is found. A code that
    // occurs twice keeps its last definition.
    if (cc < 256) {
        vfchar& ch = vf.ch[cc];
        ch.present = true;
        ch.at = static_cast<uint32_t>(r.p);
        ch.len = static_cast<uint32_t>(len);
        ch.tfm = tfm;
    }
    r.p += len;
    return true;
}

// One command of a packet at r.p, which ends at end.
bool checkcmd(vfreader& r, const vfont& vf, size_t end, int& depth) {
    size_t at = r.p;
    int o = r.b[r.p++];
    opinfo oi = dvicmd(o);
    auto past = [&] {
        return r.fail(static_cast<int64_t>(at),
                      strfmt("command %d runs past the end of its packet", o));
    };
    if (!inpacket(oi.kind))
        return r.fail(static_cast<int64_t>(at), strfmt("command %d is not allowed in a packet", o));
    // r.p is at most end here, since checkpacket calls only while r.p < end and one byte has been
    // read; the difference cannot wrap.
    if (oi.len > end - r.p) return past();
    uint32_t u = r.u(oi.len);
    switch (oi.kind) {
    case SETRULE:
    case PUTRULE:
        if (RULEBYTES > end - r.p) return past();
        r.p += RULEBYTES;
        break;
    case PUSH:
        // Counted before the test: the 100th open push passes and the 101st is a fault.
        if (++depth > PACKETSTACK)
            return r.fail(static_cast<int64_t>(at),
                          strfmt("the packet pushes more than %d deep", PACKETSTACK));
        break;
    case POP:
        if (--depth < 0)
            return r.fail(static_cast<int64_t>(at), "pop without a push in the packet");
        break;
    case FNTNUM:
    case FNT: {
        // The cast matches the one in readfntdef, so a four-byte number with its top bit set
        // compares equal in both places.
        int32_t k = oi.kind == FNTNUM ? o - dviop::fnt_num_0 : static_cast<int32_t>(u);
        if (!vflocalfont(vf, k))
            return r.fail(static_cast<int64_t>(at),
                          strfmt("font %ld is not defined", static_cast<long>(k)));
        break;
    }
    case XXX:
        if (u > end - r.p) return past();
        r.p += u;
        break;
    default: break;
    }
    return true;
}

bool checkpacket(vfreader& r, const vfont& vf, const vfchar& ch) {
    r.p = ch.at;
    size_t end = static_cast<size_t>(ch.at) + ch.len;
    int depth = 0;
    // Each successful checkcmd consumes at least the opcode and stops at or before end, so the
    // loop finishes exactly at end. An empty packet is valid.
    while (r.p < end)
        if (!checkcmd(r, vf, end, depth)) return false;
    return true;
}

}   // namespace

// The pointer leads into vf.fonts, so adding another font may invalidate it.
const vflocal* vflocalfont(const vfont& vf, int32_t k) {
    for (const vflocal& l : vf.fonts)
        if (l.k == k) return &l;
    return nullptr;
}

vffault parsevf(std::vector<uint8_t> bytes, vfont& vf) {
    // Moved before the reader is made, because the reader keeps a reference to vf.bytes.
    vf.bytes = std::move(bytes);
    vfreader r{vf.bytes, 0, vffault{}};
    if (!readpre(r, vf)) return r.fault;
    for (;;) {
        if (!r.need(1, "the character definitions")) return r.fault;
        // Only a peek: readchar and readfntdef step over the opcode themselves, after noting its
        // offset for messages.
        int o = r.b[r.p];
        if (o == VFPOST) break;
        bool ok = o <= LONGCHAR  ? readchar(r, vf, o)
                  : o <= FNTDEF4 ? readfntdef(r, vf, o)
                                 : r.fail(static_cast<int64_t>(r.p),
                                          strfmt("command %d is not a VF command", o));
        if (!ok) return r.fault;
    }
    // Packets wait until all definitions are read, so one may select a font defined after it in
    // the file.
    for (const vfchar& ch : vf.ch)
        if (ch.present && !checkpacket(r, vf, ch)) return r.fault;
    return r.fault;
}
