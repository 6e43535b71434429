// Fuzz target (one per program): the words of a command line and a font
// substitution file, both from the fuzzer's bytes, over a page whose one
// font exists nowhere, so that the substitution file is read and consulted
// at every magnification of the walk (and a substitute found is loaded).
//
//   input: switch words separated by NUL bytes, up to the first byte 1;
//          everything after it is the -f file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzzrun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dvi = [] {
        std::string path = fuzzdir() + "/args.dvi";
        std::ofstream(path, std::ios::binary) << allchars("nofont");
        return path;
    }();
    static const std::string sub = fuzzdir() + "/args.sub";
    std::string in(reinterpret_cast<const char*>(data), size);
    size_t cut = in.find('\x01');
    std::string line = in.substr(0, cut);
    std::ofstream(sub, std::ios::binary | std::ios::trunc)
        << (cut == std::string::npos ? "" : in.substr(cut + 1));
    std::vector<std::string> words;
    for (size_t at = 0; at <= line.size() && words.size() < 32;) {
        size_t end = line.find('\0', at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    fuzzdvi(dvi, words, sub);
    return 0;
}
