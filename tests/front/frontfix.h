// A fresh run state for in-process tests of the front end.
#pragma once
#include <gtest/gtest.h>

#include <string>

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

class frontest : public ::testing::Test {
protected:
    void SetUp() override { freshrun(); }
};
