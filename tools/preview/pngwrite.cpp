/*
 * Builds the whole PNG in memory and writes it in one go. Rows are packed to bits behind a filter
 * byte, wrapped by zstored as a zlib stream, and framed by chunk with length and CRC. The first
 * line's length sets the width of every row, and no lines at all give a single white pixel.
 */
#include "tools/preview/pngwrite.h"

#include <cstdint>
#include <cstdio>

namespace {

uint32_t crc32(const std::string& s) {
    static uint32_t table[256];
    // Entry 1 is nonzero once the table is built, so it doubles as the flag; entry 0 stays 0 and
    // could not.
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void be32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back((char)(v >> (8 * i)));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    be32(png, (uint32_t)data.size());
    // Type and data are joined first because the CRC covers both, but not the length before them.
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(png, crc32(body));
}

// zlib stream of stored blocks (each at most 65535 bytes) with its Adler-32.
std::string zstored(const std::string& raw) {
    std::string z("\x78\x01", 2);
    size_t at = 0;
    do {
        // 70000 bytes become a block of 65535 with flag 0 and one of 4465 with flag 1, the final
        // one.
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back((char)(n & 0xFF));
        z.push_back((char)(n >> 8));
        z.push_back((char)(~n & 0xFF));
        z.push_back((char)((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);
    return z;
}

}  // namespace

bool pngwrite(const std::string& path, const std::vector<std::string>& lines) {
    uint32_t w = lines.empty() ? 1 : (uint32_t)lines[0].size();
    uint32_t h = lines.empty() ? 1 : (uint32_t)lines.size();
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);   // filter type none
        // Only '#' clears a bit, so padding and the missing end of a short row stay white; x = 10
        // clears 0x20 in byte 1.
        std::string row((w + 7) / 8, '\xFF');   // 1-bit grey: 1 is white
        if (!lines.empty())
            for (uint32_t x = 0; x < w && x < lines[y].size(); ++x)
                if (lines[y][x] == '#') row[x / 8] = (char)(row[x / 8] & ~(0x80 >> (x % 8)));
        raw += row;
    }
    std::string png("\x89PNG\r\n\x1a\n", 8), ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);   // 1-bit greyscale
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", zstored(raw));
    chunk(png, "IEND", "");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose runs even after a short write, and its own failure counts, since buffered bytes may
    // reach the disk only then.
    return std::fclose(f) == 0 && ok;
}
