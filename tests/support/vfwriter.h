// A small VF writer for tests: the exact bytes of edge cases that vptovf
// would never write (damaged files, odd packets).
#pragma once
#include <cstdint>
#include <string>

class vfwriter {
public:
    explicit vfwriter(int id = 202, const std::string& comment = "test", uint32_t cs = 0,
                      int32_t ds = 10 << 20);
    vfwriter& byte(int b);
    vfwriter& num(int64_t v, int n);   // big-endian, n bytes
    // fnt_def with a number of n bytes; s in 2^-20 of the virtual font's size, d in 2^-20 pt.
    vfwriter& fntdef(uint32_t k, const std::string& name, int32_t s = 1 << 20, int32_t d = 10 << 20,
                     int n = 1, const std::string& area = "");
    // short_char when it fits (packet under 242 bytes, code under 256, width under 2^24), else long_char.
    vfwriter& chr(uint32_t cc, int32_t tfm, const std::string& packet);
    vfwriter& longchr(uint32_t cc, int32_t tfm, const std::string& packet, int64_t pl = -1);
    vfwriter& post(int padding = 3);
    const std::string& bytes() const { return out_; }
    size_t pos() const { return out_.size(); }
    void save(const std::string& path) const;

private:
    std::string out_;
};

// Packet commands.
std::string vfbe(int64_t v, int n);
inline std::string vfop(int o) { return std::string(1, static_cast<char>(o)); }
inline std::string vfop(int o, int64_t v, int n) { return vfop(o) + vfbe(v, n); }
