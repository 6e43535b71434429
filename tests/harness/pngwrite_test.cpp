// dotpreview's PNG files must be what an independent PNG reader sees: here
// Python's zlib unpacks the image data and the dots are compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runprog.h"
#include "tools/preview/pngwrite.h"

namespace {

// Prints the picture back as lines of '.' and '#', read from the PNG file.
const char* readback = R"PY(
import sys, zlib, struct
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n'
at, idat, w, h = 8, b'', 0, 0
while at < len(d):
    n, t = struct.unpack('>I4s', d[at:at + 8])
    body = d[at + 8:at + 8 + n]
    assert struct.unpack('>I', d[at + 8 + n:at + 12 + n])[0] == zlib.crc32(t + body)
    if t == b'IHDR': w, h = struct.unpack('>II', body[:8]); assert body[8:10] == b'\x01\x00'
    if t == b'IDAT': idat += body
    at += 12 + n
raw = zlib.decompress(idat)
stride = (w + 7) // 8 + 1
for y in range(h):
    row = raw[y * stride:(y + 1) * stride]
    assert row[0] == 0
    print(''.join('.' if row[1 + x // 8] >> (7 - x % 8) & 1 else '#' for x in range(w)))
)PY";

std::vector<std::string> roundtrip(const std::vector<std::string>& lines) {
    std::string dir = tempdir();
    writefile(dir + "/read.py", readback);
    EXPECT_TRUE(pngwrite(dir + "/p.png", lines));
    std::string out = shellout("python3 '" + dir + "/read.py' '" + dir + "/p.png' 2>&1");
    std::vector<std::string> got;
    for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
        got.push_back(out.substr(at, nl - at));
    return got;
}

TEST(PngWrite, DotsSurviveAnIndependentReader) {
    std::vector<std::vector<std::string>> cases = {
        {"#"},
        {"#.#.#.#.#", ".#.#.#.#.", "#########"},   // width not a multiple of 8
    };
    // Larger than one stored deflate block (65535 bytes).
    std::vector<std::string> big(700, std::string(1000, '.'));
    for (int y = 0; y < 700; ++y) big[y][(y * 7) % 1000] = '#';
    cases.push_back(big);
    for (const auto& c : cases) EXPECT_EQ(roundtrip(c), c);
}

}  // namespace
