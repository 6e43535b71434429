// The specials of the dvips driver are ours to draw or to accept without a
// word; anything else is reported once per special met.
#include "core/render/special.h"

#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/render/specialkind.h"

void special(const std::string& text) {
    spword sp = spclassify(text);
    if (sp.kind == SP_OTHER)
        warnmsg(
            strfmt("special():  TeX \\special{%s} not implemented in this driver", text.c_str()));
}
