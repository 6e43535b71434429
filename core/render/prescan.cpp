// Reads only the pages' own commands, skipping each parameter, and looks
// at the specials: a page's characters and fonts are not its business.
#include "core/render/prescan.h"

#include <algorithm>
#include <cstdio>

#include "core/base/byteread.h"
#include "core/base/dvicmds.h"
#include "core/base/dvistate.h"
#include "core/render/colorname.h"
#include "core/render/dispatch.h"
#include "core/render/psfigure.h"
#include "core/render/setchar.h"
#include "core/render/specialkind.h"

namespace {

struct scanstate {
    docscan doc;
    std::vector<std::string> colors;
    std::string background;
};

void scanspecial(scanstate& s, pagescan& p, const std::string& text) {
    spword sp = spclassify(text);
    switch (sp.kind) {
    case SP_HEADER: s.doc.headers.emplace_back(sp.arg); break;
    case SP_LITERAL: s.doc.literals += std::string(sp.arg) + "\n"; break;
    case SP_PSCODE:
    case SP_PSRAW:
    case SP_FIGCODE:
        p.graphics = true;
        p.whole = true;
        break;
    case SP_PSFILE: {
        p.graphics = true;
        double h = figureheight(sp.arg);
        if (h < 0) p.whole = true;
        p.tallest = std::max(p.tallest, h);
        break;
    }
    case SP_COLOR:
        colorstep(s.colors, std::string(sp.arg));
        // A rule in a colour is drawn by Ghostscript.
        if (!s.colors.empty() && inkof(s.colors.back()) != INK_BLACK) p.graphics = true;
        break;
    case SP_BACKGROUND:
        s.background = std::string(sp.arg);
        if (inkof(s.background) != INK_WHITE) p.graphics = p.whole = true;
        break;
    case SP_SILENT:
    case SP_OTHER: break;
    }
}

// Parameters are skipped by reading them: a seek would throw the stream's
// buffer away and read it again, once for every rule on the page.
void skip(FILE* f, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (std::getc(f) == EOF) return;
}

// As much of the special as the page itself reads.
std::string readspecial(FILE* f, uint32_t len) {
    std::string t;
    for (uint32_t i = 0; i < len; ++i) {
        int c = std::getc(f);
        if (c == EOF) break;
        if (i < (uint32_t)SPECIALMAX) t.push_back((char)c);
    }
    return t;
}

// One page from after its bop to its eop; a damaged page stops the scan of
// that page, and the page itself reports the damage when it prints.
void scanpage(scanstate& s, pagescan& p) {
    FILE* f = dv.dvistream;
    for (int n = 0; n < (1 << 26); ++n) {
        int o = std::getc(f);
        if (o == EOF) return;
        opinfo oi = dvicmd(o);
        uint32_t u = oi.len > 0 ? getuint(f, oi.len) : 0;
        switch (oi.kind) {
        case SETRULE:
        case PUTRULE: skip(f, RULEBYTES); break;
        case XXX:
            if (u > (uint32_t)INT32_MAX) return;
            scanspecial(s, p, readspecial(f, u));
            break;
        case FNTDEF: skipfdef((int32_t)u); break;
        case EOP:
        case BOP:
        case PRE:
        case POST:
        case POSTPOST:
        case UNDEFINED: return;
        default: break;
        }
    }
}

}   // namespace

void colorstep(std::vector<std::string>& stack, const std::string& arg) {
    if (arg.rfind("push", 0) == 0) {
        size_t at = arg.find_first_not_of(' ', 4);
        stack.push_back(at == std::string::npos ? std::string("Black") : arg.substr(at));
    } else if (arg.rfind("pop", 0) == 0) {
        if (!stack.empty()) stack.pop_back();
    } else {
        stack.assign(1, arg);
    }
}

docscan prescan() {
    scanstate s;
    long at = std::ftell(dv.dvistream);
    for (int32_t bop : dv.bopaddr) {
        pagescan p;
        p.colors = s.colors;
        s.background.clear();
        // bop c0[4]..c9[4] p[4]
        if (std::fseek(dv.dvistream, bop + 45, SEEK_SET) == 0) scanpage(s, p);
        p.background = s.background;
        s.doc.pages.push_back(std::move(p));
    }
    std::fseek(dv.dvistream, at, SEEK_SET);
    return std::move(s.doc);
}
