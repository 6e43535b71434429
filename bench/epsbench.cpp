// epsdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of the 100-row window through the temporary file.
#include "backends/epson/bitmapfile.h"
#include "bench/micro.h"

namespace {

// Drawing in two places 1000 rows apart: every access moves the window,
// writing back the row drawn and reading the other back.
void BM_WindowMoveDrawn(benchmark::State& state) {
    drawmoves(state, [](long n) { return int16_t(n % 2 ? 1500 : 500); });
}
BENCHMARK(BM_WindowMoveDrawn);

// The printer's walk down a page of text.
void BM_WindowPrintWalk(benchmark::State& state) {
    printwalk(
        state, TOPROW, [] {}, rd_prtrow);
}
BENCHMARK(BM_WindowPrintWalk)->Unit(benchmark::kMicrosecond);

}   // namespace
