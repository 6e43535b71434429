// Running a program's core on one fuzz input inside the fuzzing process. The
// run's end (exithook) is replaced so that a fatal error or a post inside a
// page returns to the fuzzer instead of ending the process.
#pragma once
#include <string>
#include <vector>

struct fuzzstop {};

// A scratch directory for the inputs, and TEXFONTS at the sample fonts
// unless it is set; made once per process.
// (Run with -close_fd_mask=2 to silence the warnings.)
const std::string& fuzzdir();

// One DVI file through the page loop, quietly and without a log file, after
// the switch words given (a bad one ends that input as a fatal error does)
// and with the substitution file subname when it is not empty.
void fuzzdvi(const std::string& path, const std::vector<std::string>& words = {},
             const std::string& subname = "");

// A DVI file of one page that sets all 256 characters of its one font,
// named `name` at 10pt, at several places.
std::string allchars(const std::string& name);
