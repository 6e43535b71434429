// The fonts a DVI file defines in its postamble, each at the magnification
// number the printer program will look for it at.
#pragma once
#include <string>
#include <vector>

struct neededfont {
    std::string name;   // area and name as the DVI file gives them
    bool area;          // the definition has an area
    int mag;            // the standard magnification number M the program asks for
};

// Reads one DVI file's postamble (a damaged file ends the run through the
// core's fatal error) and adds its fonts not yet in the list.
void readfontdefs(const std::string& dvipath, std::vector<neededfont>& fonts);
