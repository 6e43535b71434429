// Program entry and the end of the run.
#pragma once
#include <cstdint>
#include <string>

struct runstate {
    std::string pgmname;     // argv[0] as passed
    int16_t runstatus;       // 1 after a fatal error
    int32_t texcount[10];    // TeX counters of the current page
};
extern runstate run;

int drvmain(int argc, char** argv);   // shared entry point of the three programs
void settlepages();                   // the default page range, once the switches are applied
[[noreturn]] void cleanexit();
