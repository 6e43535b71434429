// The state of the whole run.
#include "core/base/runstate.h"

runstate run;

void setcounts(const int32_t* c) {
    for (int i = 0; i < 10; ++i) run.texcount[i] = c[i];
}

void clearcounts() {
    for (int32_t& c : run.texcount) c = 0;
}
