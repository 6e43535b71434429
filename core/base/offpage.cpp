// The pages of the run that lost ink over their edges, in the order the
// files were printed; the pages of one file named in rising order (also
// with -b), runs of neighbours as ranges.
#include "core/base/offpage.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/base/msgfmt.h"
#include "core/base/runstate.h"

namespace {

struct lostfile {
    std::string name;
    std::set<int> pages;
};

struct offrecord {
    int64_t chars = 0, rules = 0;
    std::vector<lostfile> files;
};

offrecord lost;

std::string counted(int64_t n, const char* one, const char* many) {
    return strfmt("%lld %s", (long long)n, n == 1 ? one : many);
}

// "page 3" or "pages 3, 5-7".
std::string pagelist(const std::set<int>& pages) {
    std::string list;
    for (auto at = pages.begin(); at != pages.end();) {
        int first = *at, last = first;
        while (++at != pages.end() && *at == last + 1) last = *at;
        list += (list.empty() ? "" : ", ") + std::to_string(first);
        if (last > first) list += "-" + std::to_string(last);
    }
    bool one = pages.size() == 1;
    return (one ? "page " : "pages ") + list;
}

}   // namespace

void noteoffpage(const std::string& file, int page, int32_t chars, int32_t rules) {
    if (chars <= 0 && rules <= 0) return;
    lost.chars += std::max(chars, 0);
    lost.rules += std::max(rules, 0);
    if (lost.files.empty() || lost.files.back().name != file) lost.files.push_back({file, {}});
    lost.files.back().pages.insert(page);
}

bool anyoffpage() { return !lost.files.empty(); }

std::string offpageline() {
    if (lost.files.empty()) return std::string();
    std::string what;
    if (lost.chars > 0) what = counted(lost.chars, "character", "characters");
    if (lost.rules > 0)
        what += (what.empty() ? "" : " and ") + counted(lost.rules, "rule", "rules");
    // With several DVI files in the run the pages are told by file: the
    // log they are written to is the last file's.
    bool byfile = run.dviargs.size() > 1 || lost.files.size() > 1;
    std::string where;
    for (const lostfile& f : lost.files) {
        if (!where.empty()) where += "; ";
        where += pagelist(f.pages);
        if (byfile) where += " of " + f.name;
    }
    return what + " fell off the page: " + where;
}

void clearoffpage() { lost = offrecord{}; }
