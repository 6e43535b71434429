// necdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of blocks between the four buffers and "bmap.tmp".
#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "bench/micro.h"

namespace {

// Drawing into eight blocks in turn: with four buffers every access loads a
// block, writing the one it replaces back and reading its own.
void BM_BlockMoveDrawn(benchmark::State& state) {
    drawmoves(state, [](long n) { return int16_t(BLKROWS * (4 + n % 8)); });
}
BENCHMARK(BM_BlockMoveDrawn);

// The printer's reading of a page of text after the flush.
void BM_BlockPrintWalk(benchmark::State& state) {
    printwalk(state, NROWS, flushbmap, [](int16_t y) { return rd_prtrow(y, 0); });
}
BENCHMARK(BM_BlockPrintWalk)->Unit(benchmark::kMicrosecond);

}   // namespace
