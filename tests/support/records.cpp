/*
 * Leads from a kind's word to its back end and binds that record for the run. A kind added to
 * recordkinds() needs its branch in record() too, or the suites run over the list abort there.
 */
#include "tests/support/records.h"

#include <cstdio>
#include <cstdlib>

#include "core/front/bindrecord.h"
#include "programs/backends.h"

const std::vector<std::string>& recordkinds() {
    static const std::vector<std::string> kinds = {"tsh", "eps", "nec"};
    return kinds;
}

const backend& record(const std::string& kind) {
    if (kind == "tsh") return tosbackend;
    if (kind == "eps") return epsbackend;
    if (kind == "nec") return necbackend;
    // A suite naming no back end is a fault of the suite itself.
    std::fprintf(stderr, "record(): no back end of kind [%s]\n", kind.c_str());
    std::abort();
}

void userecord(const std::string& kind) { bindrecord(record(kind)); }

std::string recordname(const testing::TestParamInfo<std::string>& info) { return info.param; }
