/*
 * Builds a VF file in memory: each call appends bytes to one string and returns the writer, so
 * calls chain in file order, and save writes the string as it stands. Neither the order of calls
 * nor the sizes are checked, which lets a test produce damaged files.
 */
#include "tests/support/vfwriter.h"

#include <fstream>

// Most significant byte first. Bits above n bytes are dropped and a negative v comes out in two's
// complement: vfbe(-2, 3) gives FF FF FE.
std::string vfbe(int64_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

vfwriter::vfwriter(int id, const std::string& comment, uint32_t cs, int32_t ds) {
    byte(247).byte(id).byte(static_cast<int>(comment.size()));
    out_ += comment;
    num(cs, 4).num(ds, 4);
}

vfwriter& vfwriter::byte(int b) {
    out_.push_back(static_cast<char>(b));
    return *this;
}

vfwriter& vfwriter::num(int64_t v, int n) {
    out_ += vfbe(v, n);
    return *this;
}

vfwriter& vfwriter::fntdef(uint32_t k, const std::string& name, int32_t s, int32_t d, int n,
                           const std::string& area) {
    // The opcode carries the size of k: 243 for n = 1 up to 246 for n = 4. The four zero bytes are
    // the checksum.
    byte(242 + n).num(k, n).num(0, 4).num(s, 4).num(d, 4);
    byte(static_cast<int>(area.size())).byte(static_cast<int>(name.size()));
    out_ += area + name;
    return *this;
}

vfwriter& vfwriter::chr(uint32_t cc, int32_t tfm, const std::string& packet) {
    // In the short form the packet length is itself the opcode, so a length of 242 would read as
    // long_char.
    if (packet.size() >= 242 || cc > 255 || tfm < 0 || tfm >= (1 << 24))
        return longchr(cc, tfm, packet);
    byte(static_cast<int>(packet.size())).byte(static_cast<int>(cc)).num(tfm, 3);
    out_ += packet;
    return *this;
}

vfwriter& vfwriter::longchr(uint32_t cc, int32_t tfm, const std::string& packet, int64_t pl) {
    // A pl of 0 or more replaces the real length, so the two can disagree.
    byte(242).num(pl < 0 ? static_cast<int64_t>(packet.size()) : pl, 4).num(cc, 4).num(tfm, 4);
    out_ += packet;
    return *this;
}

vfwriter& vfwriter::post(int padding) {
    byte(248);
    for (int i = 0; i < padding; ++i) byte(248);
    return *this;
}

void vfwriter::save(const std::string& path) const {
    std::ofstream(path, std::ios::binary) << out_;
}
