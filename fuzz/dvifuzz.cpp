// Fuzz target (one per program): any bytes as a DVI file, printed with the
// fonts of TEXFONTS (the sample fonts unless it is set).
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzdir() + "/in.dvi";
    std::ofstream(path, std::ios::binary).write((const char*)data, (std::streamsize)size);
    fuzzdvi(path);
    return 0;
}
