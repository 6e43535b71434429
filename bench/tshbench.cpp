// tshdrv's own micro-benchmarks, besides those of bench/micro.cpp: a whole
// document (fonts loaded, pages interpreted, composited and encoded), the
// Toshiba encoding of a dense page alone, and its bands turned into columns
// by each form the machine runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/toshiba/tosband.h"
#include "backends/toshiba/tosdevice.h"
#include "backends/toshiba/tospage.h"
#include "core/base/dvistate.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "core/render/pagebitmap.h"

using namespace toshiba;

namespace {

void quietrun() {
    setenv("TEXFONTS", DRV_SRCDIR "/samples/fonts/", 1);
    setenv("FONTLIST", "PK", 1);
    setdefs();
    option("-q");
    option("-l");
    settlepages();
}

std::string sampledvi() {
    static std::string path = [] {
        char tmpl[] = "/tmp/drvbench.XXXXXX";
        std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::string p = dir + "/sample.dvi";
        std::string cmd = "cp '" DRV_SRCDIR "/samples/sample.dvi' '" + p + "'";
        if (std::system(cmd.c_str()) != 0) std::abort();
        return p;
    }();
    return path;
}

// The sample document, both pages, every iteration from a fresh font table.
void BM_SampleDocument(benchmark::State& state) {
    std::string dvi = sampledvi();
    for (auto _ : state) {
        quietrun();
        dvifile(dvi.c_str());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel("pages");
}
BENCHMARK(BM_SampleDocument)->Unit(benchmark::kMillisecond);

// One page with a checkerboard of 3x3 blocks over its whole area: the worst
// case for band building and the adjacent-dot filter.
void BM_DensePageEncoding(benchmark::State& state) {
    quietrun();
    if (state.range(0)) option("-r");
    pagestore(dev().page);
    pageclear();
    for (int16_t y = 0; y < TSHROWS; ++y) {
        uint32_t* row = pageword(y, 0);
        for (int w = 0; w < 40; ++w) row[w] = (y / 3) % 2 ? 0xE38E38E3u : 0x1C71C71Cu;
    }
    dv.outstream = std::fopen("/dev/null", "wb");
    for (auto _ : state) prtbmap();
    std::fclose(dv.outstream);
    dv.outstream = nullptr;
}
BENCHMARK(BM_DensePageEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bands of the checkerboard page through one form of bandcolumns
// (the column words and the adjacent-dot filter, no output).
void BM_BandColumns(benchmark::State& state) {
    std::vector<bandform> forms = bandforms();
    if (size_t(state.range(0)) >= forms.size()) return state.SkipWithError("no such form here");
    const bandform& f = forms[size_t(state.range(0))];
    std::vector<uint32_t> page((TSHROWS + 24) * 40);
    for (int y = 0; y < TSHROWS; ++y)
        for (int w = 0; w < 40; ++w)
            page[size_t(y * 40 + w)] = (y / 3) % 2 ? 0xE38E38E3u : 0x1C71C71Cu;
    uint8_t out[4 * TSHCOLS];
    uint32_t blank[TSHWORDS];
    for (auto _ : state)
        for (int b = 0; b < TSHROWS / 24; ++b) {
            const uint32_t* rows[24];
            for (int j = 0; j < 24; ++j) rows[j] = &page[size_t((24 * b + j) * 40)];
            benchmark::DoNotOptimize(f.columns(rows, out, blank));
        }
    state.SetLabel(f.name);
}
BENCHMARK(BM_BandColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}   // namespace
