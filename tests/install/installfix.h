// The six programs as built, and what the install tests share.
#pragma once
#include <string>
#include <vector>

#include "tests/support/runprog.h"

extern const char* const tools[6];   // tshdrv epsdrv necdrv dotfonts dotpreview dotfilter

std::string toolpath(const std::string& prog);   // the built program
