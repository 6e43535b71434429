// necdrv's own micro-benchmarks, besides those of bench/micro.cpp: the
// bands of a page turned into pin columns.
#include "backends/nec/necprint.h"
#include "backends/nec/necstate.h"
#include "backends/nec/pincolumns.h"
#include "bench/micro.h"
#include "core/device/backend.h"
#include "core/render/pagebitmap.h"

using namespace nec;

namespace {

// The bands of a page of text (whole rows, 90 words) turned into 360-dpi
// column bytes by each way of pinturns this machine runs (Arg: its place in
// the list, the fastest first), without the stream around them.
void BM_PinTurnPage(benchmark::State& state) {
    const pinturn* turns;
    int n = pinturns(&turns);
    if (state.range(0) >= n) return state.SkipWithError("no such way here");
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    const pinturn& t = turns[state.range(0)];
    pageclear();
    drawtext();
    static unsigned char out[ROWW * 96 + 8];
    for (auto _ : state)
        for (int top = NROWS - 1; top - BANDROWS >= 0; top -= BANDROWS) {
            const uint32_t* rows[BANDROWS];
            for (int q = 0; q < BANDROWS; ++q) rows[q] = pagerow(pagenow(), top - q);
            uint32_t fired = 0;
            t.turn(rows, 0, ROWW, true, fired, out);
        }
    benchmark::DoNotOptimize(out);
    state.SetLabel(t.name);
    pageclear();
    closedoc();
}
BENCHMARK(BM_PinTurnPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}   // namespace
