// The three back ends' records by their program's kind ("tsh", "eps",
// "nec"), for the suites of the core that run against each, and the one way
// a suite binds a record as the run's.
#pragma once
#include <string>
#include <vector>

#include "core/device/backend.h"

const std::vector<std::string>& recordkinds();   // "tsh", "eps", "nec"
const backend& record(const std::string& kind);
void userecord(const std::string& kind);   // record(kind) as the run's, its table as `bc`
