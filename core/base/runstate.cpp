// The state of the whole run.
#include "core/base/runstate.h"

#include <utility>

runstate run;

void resetrun() {
    // Moved out first, because assigning a fresh runstate would wipe the name.
    std::string name = std::move(run.pgmname);
    run = runstate{};
    run.pgmname = std::move(name);
}

void setpgmname(const std::string& name) { run.pgmname = name; }

// c must point to at least ten values.
void setcounts(const int32_t* c) {
    for (int i = 0; i < 10; ++i) run.texcount[i] = c[i];
}

void clearcounts() {
    for (int32_t& c : run.texcount) c = 0;
}
