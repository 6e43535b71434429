// The banner and the usage text: shown for a switch the program does not
// know and for a run without a DVI file.
#include "core/front/usage.h"

#include <string>

#include "core/base/buildconst.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"

void prusage(FILE* stream) {
    std::string text = strfmt("[TeX82 DVI Translator Version %s]\r\n", bc.version);
    text += strfmt("[%s]\r\n", bc.device);
    text += strfmt(bc.usage, run.pgmname.c_str());
    text += "\r\nFor documentation on this program, try the operating command(s):\r\n";
    text += sw.helpline;
    text += "\r\n\r\n";
    std::fwrite(text.data(), 1, text.size(), stream);
}
