// necdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of blocks between the four buffers and "bmap.tmp".
#include <benchmark/benchmark.h>

#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "bench/micro.h"
#include "core/render/backend.h"

namespace {

// Drawing into eight blocks in turn: with four buffers every access loads a
// block, writing the one it replaces back and reading its own.
void BM_BlockMoveDrawn(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    clearbmap();
    long moves = 0;
    for (auto _ : state) {
        *rd_bitmap(int16_t(BLKROWS * (4 + moves % 8)), 3) |= 1u;
        ++moves;
    }
    state.SetItemsProcessed(moves);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_BlockMoveDrawn);

// The printer's reading of a page of text after the flush: every row once,
// top to bottom.
void BM_BlockPrintWalk(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    clearbmap();
    drawtext();
    uint32_t sum = 0;
    for (auto _ : state) {
        flushbmap();
        for (int16_t y = NROWS - 1; y >= 0; --y) sum += rd_prtrow(y, 0)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * NROWS);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_BlockPrintWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
