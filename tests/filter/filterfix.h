// Running dotfilter as CUPS runs it, and the printer programs directly on
// the same DVI file, for comparison.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/support/runprog.h"

extern const char* const printers[3];             // "toshiba", "epson", "nec": the PPD files
std::string progof(const std::string& printer);   // "tshdrv", "epsdrv", "necdrv"
std::string ppdpath(const std::string& printer);

struct filterjob {
    std::string printer;   // whose PPD file
    std::string copies = "1";
    std::string options;   // the options argument
    std::string file;      // the job file; empty: input on standard input
    std::string input;     // standard input
    std::map<std::string, std::string> env;
};

// Runs dotfilter with its temporary files in tmp, fonts from the test fonts.
runresult runfilter(const filterjob& j, const std::string& tmp);

// The stream the program writes for the DVI file with these switches, run
// directly in an environment of these settings without those variables
// (status 0 or 2; otherwise the status and the messages).
std::string directwith(const std::string& prog, const std::vector<std::string>& switches,
                       const std::string& dvi, const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& unset);

// The same with the test fonts.
std::string direct(const std::string& prog, const std::vector<std::string>& switches,
                   const std::string& dvi);

// The lines of text that begin with prefix, without their line ends.
std::vector<std::string> lineswith(const std::string& text, const std::string& prefix);

// A DVI file of n pages, each with one rule, the last page ending in an
// opcode no DVI file holds, so that the program stops there.
std::string badlastpage(int n);

// A DVI file of n pages, each black from top to bottom, slow to render.
std::string manypages(int n);
