// The font source of the run. TEXFONTS given by the environment or -e (or a
// font directory set any other way) keeps the layout below it, name for
// name and trace for trace; without it, kpathsea finds (and makes) the
// files as every TeX Live driver does.
#include "core/fonts/fontsource.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/fonts/kpsefont.h"

namespace {

// A file that exists but cannot be read is reported with the reason; only
// one that is not there is simply missing. A file the run writes in place
// (the printer port) is never read as a font. ospath:
// a path the system gave (kpathsea's), opened as it stands; else a name
// formed here, opened through the file layer.
void readopen(fontfile& ff, bool ospath) {
    const std::string& name = ff.path;
    ff.fp = ospath ? std::fopen(name.c_str(), "rb") : openfile(name, "rb");
    int err = errno;
    tracopen(ff.fp, name, "rb");
    if (!ff.fp) {
        ff.err = err;
        // Memory that ran out is the run's end, not a font that is missing.
        if (err == ENOMEM)
            fail(strfmt("openfont():  Font file [%s] could not be opened: %s", name.c_str(),
                        std::strerror(err)));
        ff.why = std::strerror(err);
        if (err != ENOENT && err != ENOTDIR && err != EMFILE && err != ENFILE)
            warnmsg(strfmt("openfont():  Font file [%s] could not be opened: %s", name.c_str(),
                           ff.why.c_str()));
        return;
    }
    std::string written = writtenfile(fileno(ff.fp));
    if (written.empty()) return;
    std::fclose(ff.fp);
    ff.fp = nullptr;
    ff.why = "written by this run";
    warnmsg(strfmt("openfont():  Font file [%s] is %s--not read", name.c_str(), written.c_str()));
}

fontfile layoutfind(const fontrequest& rq) {
    fontfile ff;
    ff.path = layoutname(rq.area ? std::string() : sw.fontdir, rq.name, rq.format, rq.mag);
    readopen(ff, false);
    return ff;
}

int16_t rankof(fontformat fmt) {
    switch (fmt) {
    case fontformat::gf: return sw.gfpos;
    case fontformat::pk: return sw.pkpos;
    case fontformat::pxl: return sw.pxlpos;
    default: return -1;
    }
}

fontfile kpseopen(const fontrequest& rq) {
    fontfile ff = kpsefind(rq);
    if (ff.why.empty()) readopen(ff, true);
    return ff;
}

}   // namespace

bool kpsefonts() { return !sw.fontdirgiven && sw.fontdir == bc.fontdir; }

fontfile findfontfile(const fontrequest& rq) {
    if (kpsefonts()) return kpseopen(rq);
    return layoutfind(rq);
}

bool canmake(fontformat fmt) { return kpsefonts() && kpsecanmake(fmt); }

std::vector<fontformat> fontorder() {
    std::vector<fontformat> order;
    for (fontformat fmt : {fontformat::gf, fontformat::pk, fontformat::pxl})
        if (rankof(fmt) >= 0) order.push_back(fmt);
    std::stable_sort(order.begin(), order.end(),
                     [](fontformat x, fontformat y) { return rankof(x) < rankof(y); });
    return order;
}

int fontdpi(int m) {
    // The nearest integer to m / 5, a quotient exactly on .5 going down.
    double q = (static_cast<double>(m) + 3.0) / 5.0;
    double t = static_cast<double>(static_cast<int64_t>(q));
    int dpi = static_cast<int>(static_cast<int64_t>(q));
    return t == q ? dpi - 1 : dpi;
}

const char* formatext(fontformat fmt) {
    switch (fmt) {
    case fontformat::gf: return "gf";
    case fontformat::pk: return "pk";
    case fontformat::pxl: return "pxl";
    default: return "vf";
    }
}

std::string layoutname(const std::string& dir, const std::string& name, fontformat fmt, int m) {
    std::string sub;
    switch (fmt) {
    case fontformat::pxl: sub = std::to_string(m); break;
    case fontformat::vf: sub = "vf"; break;
    default: sub = std::to_string(fontdpi(m));
    }
    return dir + sub + "\\" + name + "." + formatext(fmt);
}

void endfontsource() { kpseend(); }
