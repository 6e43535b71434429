// What the three programs print, built from their own constants, and runs of
// them with a printer sink for necdrv.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runprog.h"

extern const char* const progs[3];   // "tshdrv", "epsdrv", "necdrv"

std::string banner(const std::string& prog);
std::string usage(const std::string& prog, const std::string& argv0,
                  const std::string& help = "");   // help: "" for the built-in line
std::string fatal(const std::string& argv0, const std::string& msg,
                  const std::string& counters = "0");   // the screen's fatal report
int basemag(const std::string& prog);
std::string outext(const std::string& prog);   // "tos", "eps", "nec"

// Runs prog with the words given, in dir as the current directory, with
// necdrv's printer sink a file in dir; argv0 is the program's name alone.
runresult rundrv(const std::string& prog, const std::vector<std::string>& args,
                 const std::string& dir, runopts o = runopts());
