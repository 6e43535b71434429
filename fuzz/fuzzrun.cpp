#include "fuzz/fuzzrun.h"

#include <cstdint>
#include <cstdlib>

#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/runend.h"
#include "core/fonts/fontentry.h"
#include "core/front/bindrecord.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "programs/backends.h"

namespace {

// The end of the run, after the back end has given back its store and the
// core's files: the font table is freed and the stack unwound to fuzzdvi.
[[noreturn]] void fuzzexit(int) {
    releasefonts();
    throw fuzzstop();
}

}   // namespace

// The target's program (DRV_RECORD) is bound once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bindrecord(DRV_RECORD);
    return 0;
}

const std::string& fuzzdir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/drvfuzz.XXXXXX";
        std::string d = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("TEXFONTS", DRV_FONTDIR, 0);
        setenv("FONTLIST", "PK-GF-PXL", 1);
        // necdrv's printer port, out of the way.
        setenv("NECPRINTER", "/dev/null", 1);
        return d;
    }();
    return dir;
}

void fuzzdvi(const std::string& path, const std::vector<std::string>& words,
             const std::string& subname) {
    setdefs();
    exithook = fuzzexit;
    try {
        try {
            for (const std::string& w : words)
                if (!w.empty() && w[0] == '-') option(w.c_str());
            option("-q");
            option("-l");
            if (!subname.empty()) sw.subname = subname;
            settlepages();
            dvifile(path.c_str());
        } catch (const fault& f) {
            fatalerr(f);   // a bad switch word ends the run as in the driver
        }
    } catch (const fuzzstop&) {}
}

namespace {

void be(std::string& s, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) s.push_back((char)(v >> (8 * i)));
}

}   // namespace

// pre, one page setting characters 0..255 of font 1, post, post_post.
std::string allchars(const std::string& name) {
    std::string d;
    d.push_back((char)247);
    d.push_back(2);
    be(d, 25400000, 4);
    be(d, 473628672, 4);
    be(d, 1000, 4);
    d.push_back(0);
    uint32_t bop = (uint32_t)d.size();
    d.push_back((char)139);
    for (int i = 0; i < 10; ++i) be(d, 0, 4);
    be(d, 0xFFFFFFFF, 4);
    std::string def;
    def.push_back((char)243);
    def.push_back(1);
    be(def, 0, 4);
    be(def, 655360, 4);
    be(def, 655360, 4);
    def.push_back(0);
    def.push_back((char)name.size());
    def += name;
    d += def;
    d.push_back((char)172);   // fnt_num_1
    for (int c = 0; c < 256; ++c) {
        if (c % 16 == 0) {
            d.push_back((char)159);
            be(d, 1500000, 4);
        }   // down4
        d.push_back((char)128);
        d.push_back((char)c);   // set1 c
    }
    d.push_back((char)140);
    uint32_t post = (uint32_t)d.size();
    d.push_back((char)248);
    be(d, bop, 4);
    be(d, 25400000, 4);
    be(d, 473628672, 4);
    be(d, 1000, 4);
    be(d, 0, 4);
    be(d, 0, 4);
    be(d, 1, 2);
    be(d, 1, 2);
    d += def;
    d.push_back((char)249);
    be(d, post, 4);
    d.push_back(2);
    for (int i = 0; i < 4; ++i) d.push_back((char)223);
    return d;
}
