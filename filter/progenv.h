// Where the printer programs are and the environment they run in.
#pragma once
#include <string>
#include <vector>

// The program beside the filter's own file (the build tree, or a filter
// directory that holds them), else in the directory they were installed to.
// Never a PATH search: a filter runs as the lp user with the scheduler's PATH.
// Empty when neither has it.
std::string findprogram(const std::string& name);

// The filter's environment for the program, with its temporary files in
// dir, necdrv's printer stream on standard output, and the font cache of
// the installation as TEXMFVAR unless the scheduler sets one (SetEnv).
std::vector<std::string> progenv(const std::string& dir);
