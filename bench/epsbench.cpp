// epsdrv's own micro-benchmarks, besides those of bench/micro.cpp: the moves
// of the narrow 100-row window through the temporary file, and the printer's
// walk through the whole-page window that the program uses by default, and
// the turning of a page of text into pass bytes, every form.
#include "backends/epson/bitmapfile.h"
#include "backends/epson/epsprint.h"
#include "backends/epson/passbytes.h"
#include "bench/micro.h"

#include <vector>
#include "core/device/backend.h"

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

// Every pass of a page of text through each form of passbytes this machine
// runs (Arg: its place in passforms, the fastest first), without the stream
// around it.
void BM_PassBytesPage(benchmark::State& state) {
    std::vector<passform> forms = passforms();
    if (state.range(0) >= (long)forms.size()) return state.SkipWithError("no such form here");
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    const passform& f = forms[state.range(0)];
    clearbmap();
    drawtext();
    static uint8_t out[PASSCOLS];
    long inked = 0;
    for (auto _ : state)
        for (int t = FIRSTBAND; t - BANDROWS >= 0; t -= BANDROWS) {
            const uint32_t* top = rd_prtrows((int16_t)t, BANDROWS);
            for (int p = 0; p < 3; ++p) {
                const uint32_t* rows[8];
                for (int q = 0; q < 8; ++q) rows[q] = top - ROWWORDS * (p + 3 * q);
                inked += f.bytes(rows, out);
            }
        }
    benchmark::DoNotOptimize(inked);
    state.SetLabel(f.name);
    clearbmap();
    closedoc();
}
BENCHMARK(BM_PassBytesPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}   // namespace
