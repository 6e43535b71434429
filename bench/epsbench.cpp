// epsdrv's own micro-benchmarks, besides those of bench/micro.cpp: the
// turning of a page of text into pass bytes, every form.
#include "backends/epson/epsprint.h"
#include "backends/epson/passbytes.h"
#include "bench/micro.h"

#include <vector>
#include "core/device/backend.h"
#include "core/render/pagebitmap.h"

using namespace epson;

namespace {

// Every pass of a page of text through each form of passbytes this machine
// runs (Arg: its place in passforms, the fastest first), without the stream
// around it.
void BM_PassBytesPage(benchmark::State& state) {
    std::vector<passform> forms = passforms();
    if (state.range(0) >= (long)forms.size()) return state.SkipWithError("no such form here");
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    const passform& f = forms[state.range(0)];
    pageclear();
    drawtext();
    static uint8_t out[PASSCOLS];
    long inked = 0;
    for (auto _ : state)
        for (int t = FIRSTBAND; t - BANDROWS >= 0; t -= BANDROWS) {
            const uint32_t* top = pagerow(pagenow(), t);
            for (int p = 0; p < 3; ++p) {
                const uint32_t* rows[8];
                for (int q = 0; q < 8; ++q) rows[q] = top - ROWWORDS * (p + 3 * q);
                inked += f.bytes(rows, out);
            }
        }
    benchmark::DoNotOptimize(inked);
    state.SetLabel(f.name);
    pageclear();
    closedoc();
}
BENCHMARK(BM_PassBytesPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}   // namespace
