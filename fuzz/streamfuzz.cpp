// Fuzz target of dotpreview: any bytes as a printer stream. The first byte
// picks the printer (and the resolution of the paper view), the rest is the
// stream; every page is decoded, counted and drawn in both views.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/preview/pagesource.h"
#include "tools/preview/pagestats.h"
#include "tools/preview/views.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const printer& pr = printers[data[0] % nprinters];
    static const int dpis[] = {20, 50, 100, 300};
    int dpi = dpis[(data[0] >> 2) % 4];
    static stamps st[4];
    stamps& s = st[(data[0] >> 2) % 4];
    if (s.size == 0) s = makestamps(pr.dotmm / 25.4 * dpi);
    std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    pagesource src(pr, stream);
    dotpage pg;
    greyimage img;
    for (int n = 1; src.next(pg); n++) {
        statsline(n, statsof(pg, pr));
        dotsview(pg, pr, sheets[n % nsheets], img);
        paperview(pg, pr, sheets[n % nsheets], dpi, s, img);
    }
    return 0;
}
