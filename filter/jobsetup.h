// What a job asks of the printer program: the queue's PPD file names the
// program and the defaults of its options, the job's options override them.
#pragma once
#include <string>
#include <vector>

struct jobsetup {
    std::string prog;                    // tshdrv, epsdrv or necdrv
    std::vector<std::string> switches;   // for the program, before the DVI file
    std::string pageranges;              // the job's page-ranges, when the filter took them
    int copies = 1;                      // copies the filter makes
    bool collate = false;                // whole documents in turn, else each page in turn
    bool pdf = false;                    // the virtual printer's PDF instead of the printer stream
    bool draft = false;                  // necdrv at 180 dots per inch across
    std::vector<std::string> warnings;   // options not understood, and what was done instead
};

// Reads the PPD file and the job's copies and options arguments. Returns an
// empty string, or why the job cannot be printed.
std::string readsetup(const char* ppdpath, const char* copies, const char* options, jobsetup& js);

// "1in", "0.5in", "12mm", "-3.5mm": a page origin offset the programs take
// as it is; anything else is refused.
bool offsetvalue(const std::string& v);
