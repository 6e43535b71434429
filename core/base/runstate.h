// The state of the whole run that every layer may read: the program's name
// for messages, whether a fatal error has happened, the TeX counters of the
// page being printed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct runstate {
    std::string pgmname;                // argv[0] as passed (setpgmname); kept by resetrun
    int16_t runstatus = 0;              // 1 after a fatal error
    int32_t texcount[10] = {};          // TeX counters of the current page
    bool cleaning = false;              // cleanexit has begun
    bool pageslost = false;             // a page asked for is not in the document: status 2
    std::vector<std::string> dviargs;   // the DVI file words of the command line
};
extern runstate run;

// Written only here and by the messages and the run's end (core/base).
void resetrun();                            // as at the start of a run, the name kept
void setpgmname(const std::string& name);   // the name messages give the program

// The TeX counters c0 .. c9 of the page begun (setcounts), all 0 before a
// DVI file's first page (clearcounts).
void setcounts(const int32_t* c);
void clearcounts();
