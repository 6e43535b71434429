#include "fuzz/fuzzrun.h"

#include <cstdlib>

#include "core/dvi/dviopen.h"
#include "core/dvi/pageloop.h"
#include "core/fonts/fontentry.h"
#include "core/front/defaults.h"
#include "core/front/messages.h"
#include "core/front/runseq.h"
#include "core/front/switches.h"

// Replaces cleanexit: gives back what the DVI file held and unwinds to fuzzdvi.
extern "C" [[noreturn]] void __wrap__Z9cleanexitv() {
    closecorefiles();
    releasefonts();
    throw fuzzstop();
}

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
    run.runstatus = 0;
    lg.logpath.clear();
    try {
        dvifile(path.c_str());
    } catch (const fuzzstop&) {
    }
}
