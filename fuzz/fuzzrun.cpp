#include "fuzz/fuzzrun.h"

#include <cstdlib>

#include "core/base/runend.h"
#include "core/fonts/fontentry.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"

namespace {

// The end of the run, after the back end has given back its store and the
// core's files: the font table is freed and the stack unwound to fuzzdvi.
[[noreturn]] void fuzzexit(int) {
    releasefonts();
    throw fuzzstop();
}

}  // namespace

const std::string& fuzzdir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/drvfuzz.XXXXXX";
        std::string d = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("TEXFONTS", DRV_FONTDIR, 0);
        setenv("FONTLIST", "PK-GF-PXL", 1);
        // epsdrv's and necdrv's stores and necdrv's printer port, out of the way.
        setenv("EPSBMAP", (d + "/BMAP.TMP").c_str(), 1);
        setenv("NECPRINTER", "/dev/null", 1);
        return d;
    }();
    return dir;
}

void fuzzdvi(const std::string& path) {
    setdefs();
    option("-q");
    option("-l");
    settlepages();
    exithook = fuzzexit;
    try {
        dvifile(path.c_str());
    } catch (const fuzzstop&) {
    }
}
