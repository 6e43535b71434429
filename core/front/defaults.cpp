// Starting values of the whole run: every state record reset, then the
// program's magnification and built-in strings, then the environment's
// overrides.
#include "core/front/defaults.h"

#include <cstdlib>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/msgfmt.h"
#include "core/front/resetstate.h"
#include "core/front/switches.h"

// A variable defined as empty still replaces the built-in value.
static bool fromenv(const char* name, std::string& value) {
    const char* e = std::getenv(name);
    if (e != nullptr) value = e;
    return e != nullptr;
}

void setdefs() {
    resetstate();
    sw.usermag = bc.basemag;
    sw.helpline = bc.helpline;
    sw.inputdir = bc.inputdir;
    sw.fontdir = bc.fontdir;
    sw.fmtorder = bc.fmtorder;
    fromenv("DVIHELP", sw.helpline);
    fromenv("TEXINPUTS", sw.inputdir);
    fromenv("DVIOUT", sw.dviout);
    fromenv("GSTIMEOUT", sw.gstimeout);
    // Without TEXFONTS the fonts come through kpathsea; MKTEXPK from the
    // environment is read by kpathsea itself.
    sw.fontdirgiven = fromenv("TEXFONTS", sw.fontdir);
    sw.mktexpk.clear();
    sw.makejobs.clear();
    fromenv("DVIJOBS", sw.makejobs);
    fromenv("FONTLIST", sw.fmtorder);
    std::string dots;
    if (fromenv("DOTS", dots) && !dotsvalue(dots.c_str()))
        fail(strfmt("setdefs():  DOTS=%s in the environment--expected DOTS=printer or DOTS=all",
                    dots.c_str()));
}
