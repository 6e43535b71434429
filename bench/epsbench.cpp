// epsdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of the 100-row window through the temporary file.
#include <benchmark/benchmark.h>

#include "backends/epson/bitmapfile.h"
#include "bench/micro.h"
#include "core/render/backend.h"

namespace {

// Drawing in two places 1000 rows apart: every call moves the window, writing
// back the row drawn and reading the other back.
void BM_WindowMoveDrawn(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    clearbmap();
    int16_t rows[2] = {500, 1500};
    long moves = 0;
    for (auto _ : state) {
        *rd_bitmap(rows[moves % 2], 7) |= 1u;
        ++moves;
    }
    state.SetItemsProcessed(moves);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_WindowMoveDrawn);

// The printer's walk down a page of text: every row read once, top to bottom.
void BM_WindowPrintWalk(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    clearbmap();
    drawtext();
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int16_t y = TOPROW - 1; y >= 0; --y) sum += rd_prtrow(y)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * TOPROW);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_WindowPrintWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
