// Fuzz target (one per program): any bytes as the VF file of a DVI page that
// sets all 256 characters of it, so the reader's checks, the local fonts
// and every packet that passes them are exercised. The local fonts are
// looked for among the sample fonts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // TEXFONTS holds vf/fz.vf and the sample fonts' resolution directories.
    static const std::string fonts = fuzzdir() + "/vffonts/";
    static const std::string dvi = [] {
        mkdir(fonts.c_str(), 0755);
        mkdir((fonts + "vf").c_str(), 0755);
        for (const char* dpi : {"167", "200"}) {
            // Already there when an earlier run made it: just as good.
            int made = symlink((std::string(DRV_FONTDIR) + dpi).c_str(), (fonts + dpi).c_str());
            (void)made;
        }
        setenv("TEXFONTS", fonts.c_str(), 1);
        std::string path = fuzzdir() + "/vf.dvi";
        std::ofstream(path, std::ios::binary) << allchars("fz");
        return path;
    }();
    std::ofstream(fonts + "vf/fz.vf", std::ios::binary)
        .write((const char*)data, (std::streamsize)size);
    fuzzdvi(dvi);
    return 0;
}
