// epsdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of the narrow 100-row window through the temporary file, and the printer's
// walk through the whole-page window that the program uses by default.
#include "backends/epson/bitmapfile.h"
#include "bench/micro.h"

namespace {

// Drawing in two places 1000 rows apart: every access moves the window,
// writing back the row drawn and reading the other back.
void BM_WindowMoveDrawn(benchmark::State& state) {
    setwindow(WINROWS);
    drawmoves(state, [](long n) { return int16_t(n % 2 ? 1500 : 500); });
    setwindow(FILEROWS);
}
BENCHMARK(BM_WindowMoveDrawn);

// The printer's walk down a page of text, through a window of Arg rows.
void BM_WindowPrintWalk(benchmark::State& state) {
    setwindow((int)state.range(0));
    printwalk(
        state, TOPROW, [] {}, rd_prtrow);
    setwindow(FILEROWS);
}
BENCHMARK(BM_WindowPrintWalk)->Arg(WINROWS)->Arg(FILEROWS)->Unit(benchmark::kMicrosecond);

}   // namespace
