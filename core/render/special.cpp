// The specials of the dvips driver are ours to draw or to accept without a
// word; anything else is reported once per special met.
#include "core/render/special.h"

#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/render/pagegfx.h"
#include "core/render/specialkind.h"

namespace {

bool tag(std::string_view& code, std::string_view t) {
    if (code.substr(0, t.size()) != t) return false;
    code.remove_prefix(t.size());
    return true;
}

// ps::[begin] is placed at the reference point; ps::, ps::[end] and
// ps::[nobreak] continue what came before, where it left the point.
void psraw(std::string_view code) {
    bool place = tag(code, "[begin]");
    if (!place && !tag(code, "[end]")) tag(code, "[nobreak]");
    gfxcode(code, place, false);
}

}   // namespace

void special(const std::string& text) {
    spword sp = spclassify(text);
    switch (sp.kind) {
    case SP_PSCODE: gfxcode(sp.arg, true, false); break;
    case SP_PSRAW: psraw(sp.arg); break;
    case SP_FIGCODE: gfxcode(sp.arg, true, true); break;
    case SP_PSFILE: gfxfigure(sp.arg); break;
    case SP_COLOR: gfxcolor(sp.arg); break;
    // The pre-scan took these: a page's background is known at its bop,
    // headers and literals before the first page.
    case SP_BACKGROUND:
    case SP_HEADER:
    case SP_LITERAL:
    case SP_SILENT: break;
    case SP_OTHER:
        warnmsg(
            strfmt("special():  TeX \\special{%s} not implemented in this driver", text.c_str()));
        break;
    }
}
