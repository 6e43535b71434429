// necdrv's own micro-benchmarks, besides those of bench/micro.cpp: the
// drawing access to the page, and its bands turned into pin columns.
#include "backends/nec/necbitmap.h"
#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/pincolumns.h"
#include "bench/micro.h"
#include "core/device/backend.h"

namespace {

// The drawing access of every row of the page in turn, as glyph rows ask.
void BM_RowAccess(benchmark::State& state) {
    drawmoves(state, [](long n) { return int16_t(n % NROWS); });
}
BENCHMARK(BM_RowAccess);

// The bands of a page of text (whole rows, 90 words) turned into 360-dpi
// column bytes by each way of pinturns this machine runs (Arg: its place in
// the list, the fastest first), without the stream around them.
void BM_PinTurnPage(benchmark::State& state) {
    const pinturn* turns;
    int n = pinturns(&turns);
    if (state.range(0) >= n) return state.SkipWithError("no such way here");
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    const pinturn& t = turns[state.range(0)];
    clearbmap();
    drawtext();
    static unsigned char out[ROWW * 96 + 8];
    for (auto _ : state)
        for (int top = NROWS - 1; top - BANDROWS >= 0; top -= BANDROWS) {
            const uint32_t* rows[BANDROWS];
            for (int q = 0; q < BANDROWS; ++q) rows[q] = rd_prtrow(int16_t(top - q), 0);
            uint32_t fired = 0;
            t.turn(rows, 0, ROWW, true, fired, out);
        }
    benchmark::DoNotOptimize(out);
    state.SetLabel(t.name);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_PinTurnPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}   // namespace
