/*
 * Gives the font tests a known global state and takes it down again, so that tests in one process
 * do not see each other's fonts. A test enters a font with addfont, writes its file with putfont
 * and opens it through usefont; the outcome is then read from the entry and from globals such as
 * ft. The free functions stand beside this: they read names out of trace text, count open files,
 * draw and print character rasters, and make memory scarce.
 */
#include "tests/fonts/fontfixture.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/base/buildconst.h"
#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "core/fonts/subfile.h"
#include "core/front/defaults.h"
#include "core/front/switches.h"
#include "tests/support/runprog.h"

void fontstate_test::SetUp() {
    userecord(kind());
    // The defaults come before the assignments below, which replace some of them; called later,
    // setdefs would undo the test's own values.
    setdefs();   // the bit-mask tables the readers use, and every switch default
    tmp = tempdir();
    fontdir = tmp + "/fonts/";
    inputdir = tmp + "/inputs/";
    std::filesystem::create_directories(fontdir);
    std::filesystem::create_directories(inputdir);
    sw.fontdir = fontdir;
    sw.inputdir = inputdir;
    // Nothing is created under this name. A test that wants a substitution file for the run writes
    // it to sw.subname.
    sw.subname = tmp + "/none.sub";
    sw.usermag = bc.basemag;
    sw.debug = 0;
    sw.wholefile = false;
    sw.logging = false;
    lg.logpath.clear();
    sw.pkpos = 0;
    sw.gfpos = 1;
    sw.pxlpos = 2;
    dv.dvimag = 1000;
    ft = fontstate{};
    sl = slotstate{};
    rs = rasterstate{};
    closesubfile();
    sb = substate{};
}

void fontstate_test::TearDown() {
    closefonts();
    releasefonts();
    closesubfile();
    sb = substate{};
}

// arealen counts the leading characters of name that form the area, and the rest is the name
// proper. Both lengths are stored in 8 bits, so neither may exceed 255. Tests do not delete the
// entry; it stays linked in ft.fonthead.
font_entry* fontstate_test::addfont(const std::string& name, int fontmag, int arealen) {
    font_entry* f = new font_entry();
    std::snprintf(f->fontname, sizeof f->fontname, "%s", name.c_str());
    f->arealen = static_cast<uint8_t>(arealen);
    f->namelen = static_cast<uint8_t>(name.size() - arealen);
    f->fontmag = fontmag;
    for (char_entry& ce : f->ch) ce.fontpos = -1;
    f->next = ft.fonthead;
    ft.fonthead = f;
    return f;
}

std::string fontstate_test::putfont(const std::string& sub, const std::string& bytes) {
    std::string path = fontdir + sub;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writefile(path, bytes);
    return path;
}

void fontstate_test::usefont(font_entry* f) { openfont(f); }

std::vector<std::string> tracednames(const std::string& err, const char* result) {
    std::vector<std::string> names;
    std::string tail = std::string("]--[") + result + "]";
    size_t p = 0;
    while ((p = err.find("%Open [", p)) != std::string::npos) {
        // 7 is the length of "%Open [", so b is where the name begins.
        size_t b = p + 7;
        size_t e = err.find("] mode [", b);
        size_t eol = err.find("\r\n", b);
        if (e == std::string::npos || eol == std::string::npos) break;
        // The result stands at the end of the trace line, so the comparison runs backwards from
        // the line end.
        if (err.compare(eol - tail.size(), tail.size(), tail) == 0)
            names.push_back(err.substr(b, e - b));
        p = eol;
    }
    return names;
}

int openfds() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n - 1;   // the directory stream itself
}

fakeglyph fake;

int fakeload(fontreader& rd, int c, rowstore store) {
    ++fake.calls;
    if (fake.art.empty()) return 0;
    int w = static_cast<int>(fake.art[0].size());
    // The width comes from the first line of the art, so the other lines must be at least as long.
    rd.rowwords = rowwidth(w);
    zerorow(rd);
    int rows = static_cast<int>(fake.art.size()) + fake.extra;
    for (int r = 0; r < rows; ++r) {
        const std::string& line = fake.art[static_cast<size_t>(r) % fake.art.size()];
        for (int x = 0; x < w; ++x)
            if (line[static_cast<size_t>(x)] == '#') rd.rowbuf[x / 32] |= 0x80000000u >> (x % 32);
        if (fake.dirty) rd.rowbuf[rd.rowwords - 1] |= 1u;
        if (store) store(rd, c, r);
        // Pixels are set with OR, so without clearing, black from this row would show in the next.
        zerorow(rd);
    }
    return 0;
}

// wp fixes the words per row and cols only how many columns are shown. With wp = 40 a row has 2
// words, so column 35 of row 1 is found in word 3 under the mask 0x10000000.
std::vector<std::string> rasterart(const uint32_t* raster, int wp, int rows, int cols) {
    std::vector<std::string> out;
    int w = rowwidth(wp);
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int x = 0; x < cols; ++x)
            line += (raster[r * w + x / 32] & (0x80000000u >> (x % 32))) ? '#' : '.';
        out.push_back(line);
    }
    return out;
}

void tightmemory() {
    FILE* st = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    if (st && std::fscanf(st, "%ld", &pages) != 1) pages = 0;
    if (st) std::fclose(st);
    // The first number in statm is the program size in pages, counted here as 4096 bytes each, and
    // 4 MiB are added. If it cannot be read, the limit is those 4 MiB alone.
    rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (4 << 20);
    rlimit rl{};
    getrlimit(RLIMIT_AS, &rl);
    rl.rlim_cur = limit;   // the hard limit stays, for loosememory
    setrlimit(RLIMIT_AS, &rl);
}

void loosememory() {
    rlimit rl{};
    getrlimit(RLIMIT_AS, &rl);
    // A process may raise its soft limit up to the hard one without special rights.
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_AS, &rl);
}
