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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The font is looked for as TEXFONTS + "<dpi>\\fz.pk" at the program's
    // base resolution; its format is told by its first bytes, so the one
    // file stands for PK, GF and PXL alike.
    static const std::string dpi = std::to_string((bc.basemag + 2) / 5);
    static const std::string dvi = [] {
        setenv("TEXFONTS", (fuzzdir() + "/").c_str(), 1);
        mkdir((fuzzdir() + "/" + dpi).c_str(), 0755);
        std::string path = fuzzdir() + "/font.dvi";
        std::ofstream(path, std::ios::binary) << allchars("fz");
        return path;
    }();
    std::ofstream(fuzzdir() + "/" + dpi + "/fz.pk", std::ios::binary)
        .write((const char*)data, (std::streamsize)size);
    fuzzdvi(dvi);
    return 0;
}
