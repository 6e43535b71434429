// A fresh run state for in-process tests of the DVI file layer, and a way to
// put bytes where the readers expect the DVI file.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/records.h"

void freshdvirun();

// A directory of the test's own; a death test's child runs the exit
// handlers that would remove the shared temporary directories.
std::string owndir();

// The record bound first is tshdrv's unless the suite names another (kind).
class dvitest : public ::testing::Test {
protected:
    std::string dir;
    virtual std::string kind() const { return "tsh"; }
    void SetUp() override;
    void TearDown() override;
    // Writes bytes to dir/name and makes them the open DVI stream.
    void opendvi(const std::string& bytes, const std::string& name = "doc.dvi");
};
