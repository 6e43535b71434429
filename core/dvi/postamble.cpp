// The postamble at the end of a DVI file: units and magnification, the font
// definitions, and the pointer to the last page, from which the back chain of
// bop pointers leads to every page.
//
// post p[4] num[4] den[4] mag[4] l[4] u[4] s[2] t[2] <font definitions>
// post_post q[4] i[1] 223 223 223 223 ...
#include "core/dvi/postamble.h"

#include <algorithm>
#include <cstdio>

#include "core/base/buildconst.h"
#include "core/base/byteread.h"
#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontdef.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/magfamily.h"
#include "core/fonts/premake.h"

[[noreturn]] static void badend() { fail("findpost():  Bad end of DVI file"); }

static bool seekto(int64_t pos) {
    return pos >= 0 && std::fseek(dv.dvistream, (long)pos, SEEK_SET) == 0;
}

// The last four bytes are trailer bytes by definition and are not looked at.
void findpost() {
    if (std::fseek(dv.dvistream, 0, SEEK_END) != 0) badend();
    int id = 0;
    int64_t pos = beforepadding(dv.dvistream, (int64_t)std::ftell(dv.dvistream) - 5, &id);
    if (pos < 0 || id != dviop::id_byte) badend();
    if (!seekto(pos - 4)) badend();
    uint32_t q = getuint(dv.dvistream, 4);
    // A pointer past the end reads nothing, which readpost reports.
    if (!seekto(q)) badend();
}

static double conversion() {
    return (double)dv.dvinum / dv.dviden * ((double)sw.usermag / bc.basemag) * stdmag(dv.dvimag) *
           bc.basedpi / 254000.0;
}

void readpost() {
    findpost();
    if (getuint(dv.dvistream, 1) != dviop::post)
        fail("readpost():  POST missing at head of postamble");
    int32_t last = (int32_t)getuint(dv.dvistream, 4);
    dv.dvinum = getuint(dv.dvistream, 4);
    dv.dviden = getuint(dv.dvistream, 4);
    dv.dvimag = getuint(dv.dvistream, 4);
    // A zero denominator leaves no scale at which anything can be placed.
    if (dv.dviden == 0) fail("readpost():  DVI unit denominator is zero");
    dv.conv = conversion();
    dv.vconv = dv.conv * bc.vfactor;
    getuint(dv.dvistream, 4);
    getuint(dv.dvistream, 4);
    if ((int16_t)(uint16_t)getuint(dv.dvistream, 2) >= 100)
        fail("readpost():  Stack size is too small");
    uint32_t pages = getuint(dv.dvistream, 2);
    if (!sw.quiet) {
        std::fputs(strfmt("[%ld pages]\r\n", (long)(uint16_t)pages).c_str(), stderr);
        std::fputs(strfmt("[%d magnification]\r\n", (int)(int16_t)(uint16_t)sw.usermag).c_str(),
                   stderr);
    }
    premake(postdefs());
    if (sw.preload) getfntdf();
    getpgtab(last);
}

// The font definitions that follow, read ahead and the file put back where
// it was, so that every missing font is made before the first page; what is
// damaged here is the definitions' own reading's to report.
std::vector<fontdef> postdefs() {
    std::vector<fontdef> defs;
    FILE* s = dv.dvistream;
    long at = std::ftell(s);
    uint32_t c = getuint(s, 1);
    while (c >= dviop::fnt_def1 && c < dviop::pre && defs.size() < 65536 && !std::feof(s)) {
        fontdef d;
        d.k = static_cast<int32_t>(getuint(s, static_cast<int>(c) - dviop::fnt_def1 + 1));
        d.c = getuint(s, 4);
        d.s = getsint(s, 4);
        d.d = getsint(s, 4);
        d.a = static_cast<int>(getuint(s, 1) & 0xFF);
        d.l = static_cast<int>(getuint(s, 1) & 0xFF);
        size_t n = static_cast<size_t>(d.a) + static_cast<size_t>(d.l);
        d.name.assign(n + 1, '\0');
        if (std::fread(d.name.data(), 1, n, s) != n) break;
        defs.push_back(std::move(d));
        c = getuint(s, 1);
    }
    std::clearerr(s);
    std::fseek(s, at, SEEK_SET);
    return defs;
}

// fnt_def1..fnt_def4 k[1..4] c[4] s[4] d[4] a[1] l[1] n[a+l], then post_post.
void getfntdf() {
    uint32_t c = getuint(dv.dvistream, 1);
    while (c >= dviop::fnt_def1 && c < dviop::pre) {
        readfont((int32_t)getuint(dv.dvistream, (int)c - dviop::fnt_def1 + 1));
        c = getuint(dv.dvistream, 1);
    }
    if (c != dviop::post_post) fail("getfntdf():  POST_POST missing after fontdefs");
}

[[noreturn]] static void badchain() {
    fail("getpgtab():  Invalid BOP (beginning-of-page) back chain");
}

// bop c0[4] ... c9[4] p[4]: p is the previous bop, -1 on the first page. The
// chain runs last page first; the table grows as it is followed and is
// turned round at the end. Each pointer must lie before the bop it came
// from, so a looping chain cannot fill the table with repeated pages.
void getpgtab(int32_t p) {
    dv.bopaddr.clear();
    int64_t limit = INT64_MAX;
    while (p != -1 && dv.bopaddr.size() < (size_t)MAXPAGE) {
        if (p >= limit || !seekto(p)) badchain();
        dv.bopaddr.push_back(p);
        if (getuint(dv.dvistream, 1) != dviop::bop) badchain();
        for (int i = 0; i < 10; ++i) getuint(dv.dvistream, 4);
        limit = p;
        p = getsint(dv.dvistream, 4);
    }
    std::reverse(dv.bopaddr.begin(), dv.bopaddr.end());
    dv.totpages = (int16_t)dv.bopaddr.size();
    // Only a file with pages before the last MAXPAGE loses any.
    if (p != -1) warnmsg("getpgtab():  Page table full...rebuild driver with larger MAXPAGE");
}
