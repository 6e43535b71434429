// Fuzz target (one per program): any bytes as the font file of a DVI page that sets all 256
// characters of it at several places, so the reader's directory pass and
// every character's raster are exercised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "core/base/buildconst.h"
#include "fuzz/fuzzrun.h"

namespace {

void be(std::string& s, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) s.push_back((char)(v >> (8 * i)));
}

// pre, one page setting characters 0..255 of font 1, named fz, post, post_post.
std::string fontpage() {
    std::string d;
    d.push_back((char)247); d.push_back(2);
    be(d, 25400000, 4); be(d, 473628672, 4); be(d, 1000, 4); d.push_back(0);
    uint32_t bop = (uint32_t)d.size();
    d.push_back((char)139);
    for (int i = 0; i < 10; ++i) be(d, 0, 4);
    be(d, 0xFFFFFFFF, 4);
    std::string def;
    def.push_back((char)243); def.push_back(1);
    be(def, 0, 4); be(def, 655360, 4); be(def, 655360, 4);
    def.push_back(0); def.push_back(2); def += "fz";
    d += def;
    d.push_back((char)172);                      // fnt_num_1
    for (int c = 0; c < 256; ++c) {
        if (c % 16 == 0) { d.push_back((char)159); be(d, 1500000, 4); }   // down4
        d.push_back((char)128); d.push_back((char)c);                      // set1 c
    }
    d.push_back((char)140);
    uint32_t post = (uint32_t)d.size();
    d.push_back((char)248);
    be(d, bop, 4); be(d, 25400000, 4); be(d, 473628672, 4); be(d, 1000, 4);
    be(d, 0, 4); be(d, 0, 4); be(d, 1, 2); be(d, 1, 2);
    d += def;
    d.push_back((char)249); be(d, post, 4); d.push_back(2);
    for (int i = 0; i < 4; ++i) d.push_back((char)223);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The font is looked for as TEXFONTS + "<dpi>\\fz.pk" at the program's
    // base resolution; its format is told by its first bytes, so the one
    // file stands for PK, GF and PXL alike.
    static const std::string dpi = std::to_string((bc.basemag + 2) / 5);
    static const std::string dvi = [] {
        setenv("TEXFONTS", (fuzzdir() + "/").c_str(), 1);
        mkdir((fuzzdir() + "/" + dpi).c_str(), 0755);
        std::string path = fuzzdir() + "/font.dvi";
        std::ofstream(path, std::ios::binary) << fontpage();
        return path;
    }();
    std::ofstream(fuzzdir() + "/" + dpi + "/fz.pk", std::ios::binary).write((const char*)data, (std::streamsize)size);
    fuzzdvi(dvi);
    return 0;
}
