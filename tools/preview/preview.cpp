// dotpreview: what the printer puts on paper. Reads a printer stream written by
// tshdrv (.tos) or epsdrv (.eps), or captured from necdrv's printer port
// (NECPRINTER=file), and writes one page of the dots it prints as a PNG file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decode/epsdecode.h"
#include "tools/decode/necdecode.h"
#include "tools/decode/tosdecode.h"
#include "tools/preview/pngwrite.h"

namespace {

int usage() {
    std::fprintf(stderr, "Usage: dotpreview tos|eps|nec STREAMFILE PNGFILE [page]\r\n");
    return 1;
}

// Page `page` (from 1) of a decoded stream whose pages hold '.'/'#' lines.
template <class doc>
bool pickpage(const doc& d, int page, std::vector<std::string>& lines, std::string& error) {
    error = d.error;
    if (page < 1 || page > (int)d.pages.size()) return false;
    lines = d.pages[page - 1].lines;
    return true;
}

// necdrv's decoder keeps dots as bytes: turned into the same lines.
bool necpagelines(const std::string& stream, int page, std::vector<std::string>& lines,
                  std::string& error) {
    necstream d = necdecode(stream);
    error = d.error;
    if (page < 1 || page > (int)d.pages.size()) return false;
    for (const auto& row : d.pages[page - 1].dots) {
        std::string line(row.size(), '.');
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c]) line[c] = '#';
        lines.push_back(line);
    }
    return true;
}

bool pagelines(const std::string& kind, const std::string& stream, int page,
               std::vector<std::string>& lines, std::string& error) {
    if (kind == "tos") return pickpage(tosdecode(stream), page, lines, error);
    if (kind == "eps") return pickpage(epsdecode(stream), page, lines, error);
    if (kind == "nec") return necpagelines(stream, page, lines, error);
    error = "unknown stream kind " + kind;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dotpreview: cannot read [%s]\r\n", argv[2]);
        return 1;
    }
    std::ostringstream s;
    s << in.rdbuf();
    int page = argc > 4 ? std::atoi(argv[4]) : 1;
    std::vector<std::string> lines;
    std::string error;
    bool ok = pagelines(argv[1], s.str(), page, lines, error);
    if (!error.empty()) std::fprintf(stderr, "dotpreview: %s\r\n", error.c_str());
    if (!ok) {
        std::fprintf(stderr, "dotpreview: no page %d in [%s]\r\n", page, argv[2]);
        return 1;
    }
    if (!pngwrite(argv[3], lines)) {
        std::fprintf(stderr, "dotpreview: cannot write [%s]\r\n", argv[3]);
        return 1;
    }
    return 0;
}
