// The state of the whole run that every layer may read: the program's name
// for messages, whether a fatal error has happened, the TeX counters of the
// page being printed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct runstate {
    std::string pgmname;                // argv[0] as passed; kept by resetstate
    int16_t runstatus = 0;              // 1 after a fatal error
    int32_t texcount[10] = {};          // TeX counters of the current page
    bool cleaning = false;              // cleanexit has begun
    std::vector<std::string> dviargs;   // the DVI file words of the command line
};
extern runstate run;

// The TeX counters c0 .. c9 of the page begun (setcounts), all 0 before a
// DVI file's first page (clearcounts).
void setcounts(const int32_t* c);
void clearcounts();
