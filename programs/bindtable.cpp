// The program's table as the core's `bc`, and its back end as the run's
// before main: built once per program, with DRV_TABLE naming its table
// (tshtable, epstable or nectable) and DRV_BACKEND its back end.
#include "programs/backends.h"
#include "programs/tables.h"

const buildconst& bc = DRV_TABLE;

namespace {
// Code that drives the core without drvmain (a test, a fuzz target, a
// benchmark) runs with the program's back end.
struct binder {
    binder() { usebackend(DRV_BACKEND); }
} bindbackend;
}   // namespace
