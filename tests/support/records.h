// The three back ends' records by their program's kind ("tsh", "eps",
// "nec"), for the suites of the core that run against each, and the one way
// a suite binds a record as the run's.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/backend.h"

const std::vector<std::string>& recordkinds();   // "tsh", "eps", "nec"
const backend& record(const std::string& kind);
void userecord(const std::string& kind);   // record(kind) as the run's, its table as `bc`

// A suite run against each record: the parameter's record is bound before
// each test. A suite derives its fixture from it and instantiates it with
// EACHRECORD(fixture); its tests are named .../tsh, .../eps, .../nec.
struct eachrecord : testing::TestWithParam<std::string> {
    void SetUp() override { userecord(GetParam()); }
};
std::string recordname(const testing::TestParamInfo<std::string>& info);
#define EACHRECORD(fixture) \
    INSTANTIATE_TEST_SUITE_P(each, fixture, testing::ValuesIn(recordkinds()), recordname)
