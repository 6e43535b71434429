// A page asked for and not printed is as lost as a missing font: named, and
// the run's status says so. A range that reaches to 32767, the highest page
// -o can name (page-ranges' "9-"), means "to the end" and is not warned
// about for the pages past the end.
#include "core/front/pagecheck.h"

#include <cstdint>

#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/front/dvifile.h"

namespace {

std::string pagesword(int first, int last) {
    return first == last ? strfmt("page %d is", first) : strfmt("pages %d to %d are", first, last);
}

void lost(const std::string& msg) {
    warnmsg(msg);
    run.pageslost = true;
}

// The selected pages of a range from lo to hi (the part of the range
// below page 1 or past page n), first to last, in one warning.
void outside(int r, int lo, int hi, int n, const char* dviname) {
    int first = sw.rangefirst[r], step = sw.rangestep[r] > 0 ? sw.rangestep[r] : 1;
    if (lo < first) lo = first;
    if (lo > hi) return;
    lo = first + (lo - first + step - 1) / step * step;   // the first selected page from lo
    hi = first + (hi - first) / step * step;              // the last selected page up to hi
    if (lo > hi) return;
    if (sw.rangefirst[r] == sw.rangelast[r])   // named as typed: -o-9 is no page -3
        lost(strfmt("dvifile():  %s: no such page in [%s], which has %d pages",
                    sw.rangeword[r].c_str(), dviname, n));
    else
        lost(strfmt("dvifile():  %s: %s not in [%s], which has %d pages", sw.rangeword[r].c_str(),
                    pagesword(lo, hi).c_str(), dviname, n));
}

void checkrange(int r, int n, const char* dviname) {
    int first = sw.rangefirst[r], last = sw.rangelast[r];
    if (last < first) {
        lost(strfmt("dvifile():  %s selects no page: its last page comes before its first",
                    sw.rangeword[r].c_str()));
        return;
    }
    outside(r, first, last < 0 ? last : 0, n, dviname);
    if (last != INT16_MAX || first > n) outside(r, n + 1, last, n, dviname);
}

}   // namespace

void checkranges(int totpages, const char* dviname) {
    if (sw.allpages) return;
    for (int r = 0; r < sw.nranges; ++r) checkrange(r, totpages, dviname);
    for (int k = 1; k <= totpages; ++k)
        if (pageselected(k)) return;
    fail(strfmt("dvifile():  No page of [%s] is selected: it has %d pages", dviname, totpages));
}
