// A DVI file from its name to its last page: the font format ranks from
// FONTLIST, the files opened, the postamble read, then every selected page
// printed once, in file order or (with -b) reversed. The page interpreter
// says how each page ended; what follows is decided here.
#include "core/front/dvifile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/byteread.h"
#include "core/base/dvistate.h"
#include "core/base/fault.h"
#include "core/base/finishrun.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/offpage.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"
#include "core/dvi/postamble.h"
#include "core/front/pagecheck.h"
#include "core/front/switches.h"
#include "core/render/page.h"
#include "core/render/pagegfx.h"
#include "core/render/pagestate.h"

// Only the order of the ranks matters to the font search: a format's rank is
// the place of its position among the three (absent ones sorting first).
// VF is not one of them: it comes before all three unless FONTLIST names it
// after one of them.
bool fmtranks(const char* order) {
    int pos[3] = {casepos(order, "GF"), casepos(order, "PK"), casepos(order, "PXL")};
    int sorted[3] = {pos[0], pos[1], pos[2]};
    std::sort(sorted, sorted + 3);
    int16_t rank[3];
    for (int f = 0; f < 3; ++f) {
        rank[f] = -1;
        for (int i = 0; i < 3 && pos[f] >= 0; ++i)
            if (sorted[i] == pos[f]) rank[f] = (int16_t)i;
    }
    sw.gfpos = rank[0];
    sw.pkpos = rank[1];
    sw.pxlpos = rank[2];
    int vf = casepos(order, "VF");
    sw.vfafter = vf >= 0 && ((pos[0] >= 0 && pos[0] < vf) || (pos[1] >= 0 && pos[1] < vf) ||
                             (pos[2] >= 0 && pos[2] < vf));
    return pos[0] >= 0 || pos[1] >= 0 || pos[2] >= 0;
}

// Done in place for every file, so negative numbers count from the end of
// the first DVI file of the run; later files see them already positive.
void resolveranges(int totpages) {
    for (int r = 0; r < sw.nranges; ++r) {
        if (sw.rangefirst[r] < 0) sw.rangefirst[r] = (int16_t)(sw.rangefirst[r] + totpages + 1);
        if (sw.rangelast[r] < 0) sw.rangelast[r] = (int16_t)(sw.rangelast[r] + totpages + 1);
    }
}

bool pageselected(int k) {
    for (int r = 0; r < sw.nranges; ++r) {
        int step = sw.rangestep[r] > 0 ? sw.rangestep[r] : 1;
        if (sw.rangefirst[r] <= k && k <= sw.rangelast[r] && (k - sw.rangefirst[r]) % step == 0)
            return true;
    }
    return false;
}

// pre i[1] num[4] den[4] mag[4] k[1] x[k]: the comment is read past, unused.
static void skipcomment() {
    std::fseek(dv.dvistream, 14, SEEK_SET);
    uint32_t k = getuint(dv.dvistream, 1);
    std::fseek(dv.dvistream, (long)(k & 0xFF), SEEK_CUR);
}

// A postamble where a page should begin ends the document, and the run with
// it, as the end of the last DVI file would.
[[noreturn]] static void postinpage() {
    dev().end();
    dviterm();
    finishrun();
}

// A page drawn whole is printed; one cut short by the next bop is not; a
// fault in it ends the run, as a reader's fault does (dvifile).
void pageended(const pagedone& d) {
    switch (d.end) {
    case met::eop: dev().print(); return;
    case met::post: postinpage();
    case met::bad: fail(d.why);
    default: return;
    }
}

static void printpage(int k) {
    if (!sw.quiet) std::fputs(strfmt("[%d", k).c_str(), stderr);
    gfxpage(k);
    pagedone d = prtpage(dv.bopaddr[k - 1]);
    if (d.end == met::eop) noteoffpage(dv.dvipath, k, pg.offchars, pg.offrules);
    pageended(d);
    if (!sw.quiet) std::fputs("] ", stderr);
}

// Without -f the substitution file is named after the first DVI file of the
// run, and stays that for the files after it.
void defaultsub() {
    if (sw.subname.empty()) sw.subname = dv.dvidir + dv.dvibase + bc.subext;
}

static void printfile(const char* name) {
    if (!fmtranks(sw.fmtorder.c_str()))
        fail("dvifile():  FONTLIST does not define at least one of GF, PK, or PXL fonts");
    dviinit(name);
    defaultsub();
    dev().setup();
    readpost();
    skipcomment();
    resolveranges(dv.totpages);
    checkranges(dv.totpages, dv.dvipath.c_str());
    gfxscan(pageselected);
    int n = dv.totpages;
    for (int i = 0; i < n; ++i) {
        int k = sw.reverse ? n - i : i + 1;
        if (pageselected(k)) printpage(k);
    }
    dev().end();
    dviterm();
}

// The readers of the DVI file, of the fonts and of the page bitmap throw the
// fault that ends the run, however deep in a page or a font definition they
// find it; the run ends here with the report they would have made at once:
// nothing runs in between but the unwinding, which writes nothing.
void dvifile(const char* name) {
    try {
        printfile(name);
    } catch (const fault& f) {
        fatalerr(f);
    }
}
