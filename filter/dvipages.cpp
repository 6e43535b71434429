// ... post p[4] num[4] den[4] mag[4] l[4] u[4] s[2] t[2] (font definitions)
// post_post q[4] i[1] 223 223 223 223 (and up to three more): q is where
// post stands, t the pages.
#include "filter/dvipages.h"

#include <cstdint>
#include <fstream>
#include <vector>

long dvipages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    in.seekg(0, std::ios::end);
    long size = (long)in.tellg();
    long tail = size < 64 ? size : 64;
    if (tail < 10) return -1;
    std::vector<unsigned char> b((size_t)tail);
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(b.data()), tail)) return -1;
    long k = tail - 1;
    while (k >= 0 && b[(size_t)k] == 223) --k;
    if (k < 5 || b[(size_t)(k - 5)] != 249) return -1;
    uint32_t q = 0;
    for (long i = k - 4; i < k; ++i) q = q << 8 | b[(size_t)i];
    unsigned char post[29];
    in.seekg((std::streamoff)q);
    if ((long)q + 29 > size || !in.read(reinterpret_cast<char*>(post), 29) || post[0] != 248)
        return -1;
    return (long)post[27] << 8 | post[28];
}
