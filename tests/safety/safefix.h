// Runs of epsdrv and necdrv as a shell would start them: several at once in
// one directory, with planted names, with inputs that are also the port.
#pragma once
#include <string>
#include <vector>

#include "tests/support/runprog.h"

// The two programs whose page once lay in a temporary file.
struct storeprog {
    const char* name;   // "epsdrv" or "necdrv"
};
extern const storeprog storeprogs[2];

// Options for a run in dir: fonts from `fonts` (may be empty), necdrv's
// stream into `port` (empty: dir/<doc>.port), EPSBMAP unset.
runopts storeopts(const storeprog& p, const std::string& dir, const std::string& doc,
                  const std::string& port = "", const std::string& fonts = "");
// The printer stream a finished run left: the output file for epsdrv, the
// port file for necdrv.
std::string streamof(const storeprog& p, const std::string& dir, const std::string& doc,
                     const std::string& port = "");
// A copy of the fonts made by METAFONT that a test may lose without harm.
std::string fontcopy();
