// Switch state of the run (set by setdefs and option) and the switch reader.
#pragma once
#include <cstdint>
#include <string>

constexpr int MAXRANGE = 257;

struct switches {
    bool wholefile;          // -a
    bool reverse;            // -b
    uint16_t debug;          // -d, accumulated
    std::string helpline;    // DVIHELP
    std::string fmtorder;    // FONTLIST
    std::string fontdir;     // TEXFONTS
    std::string inputdir;    // TEXINPUTS
    std::string subname;     // -f, else derived from the first DVI file
    bool hires;              // necdrv; -h clears it
    bool logging;            // -l clears it
    int32_t usermag;         // -m
    int16_t rangefirst[MAXRANGE];
    int16_t rangelast[MAXRANGE];
    int16_t rangestep[MAXRANGE];
    int16_t nranges;
    bool preload;            // -p clears it
    bool quiet;              // -q
    bool rleout;             // -r
    double xoffin, yoffin;   // -x, -y in inches
};
extern switches sw;

void option(const char* word);        // applies one switch word (with its '-')
double inch(const char* text);        // a dimension with a unit, in inches
int casecmp(const char* a, const char* b);

// A decimal integer as a %d scan reads it: blanks, a sign, digits. On success
// p is moved past it and value holds it, limited to the 32-bit range.
bool scanint(const char*& p, int32_t& value);
