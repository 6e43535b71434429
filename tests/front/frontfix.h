// A fresh run state for in-process tests of the front end.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/records.h"

// Sets the defaults as a run of "tshdrv" would, with the environment's font
// and help variables out of the way.
void freshrun();

// What f writes on the standard error.
template <class F>
std::string stderrof(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// The record bound first is tshdrv's unless the suite names another (kind).
class frontest : public ::testing::Test {
protected:
    virtual std::string kind() const { return "tsh"; }
    void SetUp() override {
        userecord(kind());
        freshrun();
    }
};
