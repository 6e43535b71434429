// Micro-benchmarks that every program has, each linked with its own back
// end: decoding a whole PK and GF font, dispchar over a page of text,
// rulefill, the back end's prtbmap of a full page, the page's clear and its
// row access. They read the 30-page plain TeX document and the fonts that
// bench/run.sh makes (DRV_BENCHDATA, by default build-bench/benchdata).
#include "bench/micro.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/dvi/postamble.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/raster.h"
#include "core/front/bindrecord.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "core/render/composite.h"
#include "core/render/pagebitmap.h"
#include "core/render/pagestate.h"
#include "programs/backends.h"

namespace {

std::string datadir() {
    const char* d = std::getenv("DRV_BENCHDATA");
    return d != nullptr ? d : DRV_BENCHDATA;
}

// A scratch directory for the output and the DVI copy.
const std::string& scratch() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/drvmicro.XXXXXX";
        return std::string(mkdtemp(tmpl) != nullptr ? tmpl : "/tmp");
    }();
    return dir;
}

bool copyfile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    char buf[1 << 16];
    for (size_t n; out != nullptr && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        std::fwrite(buf, 1, n, out);
    std::fclose(in);
    return out != nullptr && std::fclose(out) == 0;
}

bool docopen = false;

}   // namespace

bool opendoc(const char* fontlist) {
    closedoc();
    if (chdir(scratch().c_str()) != 0) return false;
    std::string dvi = scratch() + "/plain30.dvi";
    if (!copyfile(datadir() + "/docs/plain30.dvi", dvi)) return false;
    setenv("TEXFONTS", (datadir() + "/fonts/").c_str(), 1);
    setenv("FONTLIST", fontlist, 1);
    setenv("NECPRINTER", "/dev/null", 1);
    setdefs();
    option("-q");
    option("-l");
    settlepages();
    fmtranks(sw.fmtorder.c_str());
    dviinit(dvi.c_str());
    dev().setup();
    readpost();
    docopen = true;
    return true;
}

void closedoc() {
    if (docopen) dviterm();
    docopen = false;
}

font_entry* findfont(const char* name) {
    for (font_entry* f = ft.fonthead; f != nullptr; f = f->next)
        if (std::strcmp(f->fontname, name) == 0) return f;
    return nullptr;
}

// Lines of running text, left to right, top to bottom, within an inch of the
// page's edges; returns the characters drawn.
long drawtext(const char* font, int perinch) {
    font_entry* f = findfont(font);
    if (f == nullptr) return 0;
    pg.font = f;
    static const char text[] =
        "Printing on a dot-matrix printer turns every page into a grid of dots; ";
    int dpi = bc.xdpi, lineh = bc.ydpi / perinch, n = 0;
    long drawn = 0;
    for (int row = bc.pageh - bc.ydpi; row > bc.ydpi; row -= lineh) {
        for (int x = dpi / 2; x < bc.pagew - dpi / 2; ++n) {
            uint8_t c = (uint8_t)text[n % (sizeof text - 1)];
            pg.xcp = (int16_t)x;
            pg.ycp = (int16_t)row;
            dispchar(c);
            x += f->ch[c].dxp > 0 ? f->ch[c].dxp : dpi / 20;
            ++drawn;
        }
    }
    return drawn;
}

// Every character of the font decoded from its file into a fresh raster.
static void decodefont(benchmark::State& state, const char* fontlist) {
    if (!opendoc(fontlist)) return state.SkipWithError("no documents: run bench/run.sh first");
    font_entry* f = findfont("cmr10");
    if (f == nullptr) return state.SkipWithError("cmr10 not defined");
    long chars = 0;
    for (auto _ : state) {
        for (char_entry& ce : f->ch) {
            std::free(ce.raster);
            ce.raster = nullptr;
        }
        for (int c = 0; c < 256; ++c) {
            if (f->ch[c].wp <= 0 || f->ch[c].hp <= 0) continue;
            loadchar(f, c);
            ++chars;
        }
    }
    state.SetItemsProcessed(chars);
    closedoc();
}

static void BM_DecodePK(benchmark::State& state) { decodefont(state, "PK"); }
BENCHMARK(BM_DecodePK)->Unit(benchmark::kMicrosecond);

static void BM_DecodeGF(benchmark::State& state) { decodefont(state, "GF"); }
BENCHMARK(BM_DecodeGF)->Unit(benchmark::kMicrosecond);

// dispchar over a page of text, rasters loaded beforehand; the page cleared
// between iterations outside the timing.
static void BM_DispcharPage(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    pageclear();
    drawtext();
    long chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pageclear();
        state.ResumeTiming();
        chars += drawtext();
    }
    state.SetItemsProcessed(chars);
    closedoc();
}
BENCHMARK(BM_DispcharPage)->Unit(benchmark::kMicrosecond);

// The same with cmr17 at 17-point spacing: glyphs whose raster rows are two
// or three words wide in the wider programs.
static void BM_DispcharWide(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    if (findfont("cmr17") == nullptr) return state.SkipWithError("cmr17 not defined");
    pageclear();
    drawtext("cmr17", 4);
    long chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pageclear();
        state.ResumeTiming();
        chars += drawtext("cmr17", 4);
    }
    state.SetItemsProcessed(chars);
    closedoc();
}
BENCHMARK(BM_DispcharWide)->Unit(benchmark::kMicrosecond);

// Rules as a page of tables has them: full-width hairlines and
// page-high thin verticals, 100 of each.
static void BM_Rulefill(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    pageclear();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            rulefill(0, (int16_t)(20 + i * (bc.pageh - 40) / 100), bc.pagew, 2);
            rulefill((int16_t)(7 + i * (bc.pagew - 14) / 100), 10, 2, (int16_t)(bc.pageh - 20));
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
    closedoc();
}
BENCHMARK(BM_Rulefill)->Unit(benchmark::kMicrosecond);

// The back end's printer stream of a full page of text, to /dev/null.
static void BM_PrintPage(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    pageclear();
    drawtext();
    FILE* out = dv.outstream;
    dv.outstream = std::fopen("/dev/null", "wb");
    // epsdrv marks each page with a "p" on the screen.
    int saved = dup(2), null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (auto _ : state) dev().print();
    dup2(saved, 2);
    close(saved);
    close(null);
    std::fclose(dv.outstream);
    dv.outstream = out;
    closedoc();
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMicrosecond);

// pageclear of a blank page, and of a page of text drawn anew (outside the
// timing) before each clear.
static void BM_ClearPage(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    pageclear();
    bool text = state.range(0) != 0;
    for (auto _ : state) {
        if (text) {
            state.PauseTiming();
            drawtext();
            state.ResumeTiming();
        }
        pageclear();
    }
    state.SetLabel(text ? "after a page of text" : "blank page");
    closedoc();
}
BENCHMARK(BM_ClearPage)->Arg(0)->Unit(benchmark::kMicrosecond);
// A fixed count: the untimed drawing costs hundreds of times the clear.
BENCHMARK(BM_ClearPage)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);
// The drawing access of every row of the page in turn, as glyph rows ask.
static void BM_RowAccess(benchmark::State& state) {
    if (!opendoc("PK")) return state.SkipWithError("no documents: run bench/run.sh first");
    pageclear();
    long moves = 0;
    int16_t rows = pb.geom.rows;
    for (auto _ : state) *pageword(int16_t(moves++ % rows), 3) |= 1u;
    state.SetItemsProcessed(moves);
    pageclear();
    closedoc();
}
BENCHMARK(BM_RowAccess);

// The program's record (DRV_RECORD) is bound before the first benchmark.
int main(int argc, char** argv) {
    bindrecord(DRV_RECORD);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
