// Starting values of the whole run: bit tables, switch defaults, built-in
// strings, then the environment's overrides; and the usage text.
#include "core/front/defaults.h"

#include <cstdlib>

#include "core/dvi/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/front/buildconst.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"
#include "core/front/runseq.h"
#include "core/front/switches.h"
#include "core/render/pagestate.h"

bitmasks mask;

static void setmasks() {
    for (int n = 0; n < 32; ++n) {
        mask.tailmask[n] = (uint32_t)((UINT64_C(1) << (32 - n)) - 1);
        mask.bitmask[n] = UINT32_C(1) << (31 - n);
        mask.pow2[n] = UINT32_C(1) << n;
    }
    for (int i = 0; i <= 32; ++i) mask.lowbits[i] = (uint32_t)((UINT64_C(1) << i) - 1);
}

static void setswitches() {
    sw.debug = 0;
    sw.usermag = bc.basemag;
    sw.nranges = 0;
    sw.xoffin = sw.yoffin = 1.0;
    sw.subname.clear();
    sw.wholefile = sw.quiet = sw.reverse = sw.rleout = false;
    sw.logging = sw.preload = true;
    sw.hires = true;
    run.runstatus = 0;
    lg.logpath.clear();
    lg.logstream = nullptr;
    dv.dvistream = dv.outstream = nullptr;
    ft.fonthead = ft.lastfont = nullptr;
    ft.fontfp = nullptr;
    pg.curfont = nullptr;
}

// A variable defined as empty still replaces the built-in value.
static void fromenv(const char* name, std::string& value) {
    const char* e = std::getenv(name);
    if (e != nullptr) value = e;
}

void setdefs() {
    setmasks();
    setswitches();
    sw.helpline = bc.helpline;
    sw.inputdir = bc.inputdir;
    sw.fontdir = bc.fontdir;
    sw.fmtorder = bc.fmtorder;
    fromenv("DVIHELP", sw.helpline);
    fromenv("TEXINPUTS", sw.inputdir);
    fromenv("TEXFONTS", sw.fontdir);
    fromenv("FONTLIST", sw.fmtorder);
}

void prusage(FILE* stream) {
    std::string text = strfmt("[TeX82 DVI Translator Version %s]\r\n", bc.version);
    text += strfmt("[%s]\r\n", bc.device);
    text += strfmt(bc.usage, run.pgmname.c_str());
    text += "\r\nFor documentation on this program, try the operating command(s):\r\n";
    text += sw.helpline;
    text += "\r\n\r\n";
    std::fwrite(text.data(), 1, text.size(), stream);
}
