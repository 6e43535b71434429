// necdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of blocks between the buffers and "bmap.tmp" with the cache narrowed to
// four buffers, and the same accesses to the resident page (the default).
#include "backends/nec/blockbitmap.h"
#include "backends/nec/necstate.h"
#include "bench/micro.h"

namespace {

// The store made afresh with state.range(0) buffers for one benchmark, and
// the default restored after it.
template <typename F>
void withbufs(benchmark::State& state, F run) {
    closebmap();
    nb.nbufs = int(state.range(0));
    run();
    closebmap();
    nb.nbufs = NBLOCKS;
    state.SetLabel(state.range(0) >= NBLOCKS ? "resident page" : "narrow cache");
}

// Drawing into eight blocks in turn: with four buffers every access loads a
// block, writing the one it replaces back and reading its own.
void BM_BlockMoveDrawn(benchmark::State& state) {
    withbufs(state,
             [&] { drawmoves(state, [](long n) { return int16_t(BLKROWS * (4 + n % 8)); }); });
}
BENCHMARK(BM_BlockMoveDrawn)->Arg(NARROWBUFS)->Arg(NBLOCKS);

// The drawing access of every row of the page in turn, as glyph rows ask.
void BM_RowAccess(benchmark::State& state) {
    withbufs(state, [&] { drawmoves(state, [](long n) { return int16_t(n % NROWS); }); });
}
BENCHMARK(BM_RowAccess)->Arg(NBLOCKS);

// The printer's reading of a page of text after the flush.
void BM_BlockPrintWalk(benchmark::State& state) {
    withbufs(state, [&] {
        printwalk(state, NROWS, flushbmap, [](int16_t y) { return rd_prtrow(y, 0); });
    });
}
BENCHMARK(BM_BlockPrintWalk)->Arg(NARROWBUFS)->Arg(NBLOCKS)->Unit(benchmark::kMicrosecond);

}   // namespace
