// Pictures printed by the three programs, checked against the page dvips
// and Ghostscript make of the same document at the printer's own dots:
// documents written here and made by LaTeX, figures as small EPS files,
// fonts made by METAFONT (the test data), which dvips reads too.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/support/runprog.h"

struct gfxprinter {
    const char* name;   // dotpreview's --printer
    const char* prog;
    std::vector<std::string> switches;
    int xdpi, ydpi;                   // the dot grid
    const char* gsres;                // Ghostscript's resolution for dvips's page
    int cols, lines;                  // that page, in Ghostscript's dots
    int fontdpi;                      // the test data's folder of the program's fonts
    std::vector<std::string> dvips;   // how dvips is told the printer
};
extern const std::vector<gfxprinter> gfxprinters;

// A folder holding name.ltx (with files beside it) and the DVI file LaTeX
// made of it; throws when LaTeX fails.
std::string makelatex(const std::string& name, const std::string& source,
                      const std::vector<std::pair<std::string, std::string>>& files = {});

// The document printed by p's program in its folder: what the run said, and
// its pages read back dot for dot (every dot sent: DOTS=all).
struct printed {
    runresult run;
    std::vector<std::vector<uint8_t>> pages;   // lines x cols, 1 a dot, as long as the sheet
    int cols = 0, lines = 0;
};
printed printwith(const gfxprinter& p, const std::string& dir, const std::string& name,
                  const std::vector<std::string>& more = {},
                  const std::map<std::string, std::string>& env = {});

// The same document through dvips and gs -sDEVICE=pbmraw at the printer's
// dots, each page as the printer's page: line L of ours is the device row
// L + 1 of dvips's (the programs print the bitmap's line 1 at the top of
// form).
std::vector<std::vector<uint8_t>> viadvips(const gfxprinter& p, const std::string& dir,
                                           const std::string& name, int cols, int lines);

// How far two pages of dots are apart: the dots of each that have none of
// the other within one dot either way.
struct dotmatch {
    long ours = 0, theirs = 0;   // dots on each page
    long oursalone = 0, theirsalone = 0;
    std::string where;   // the first dot alone, for messages
};
dotmatch matchdots(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs, int cols,
                   int lines);
// Dots in the box [x0, x1) x [y0, y1) of a page.
long dotsin(const std::vector<uint8_t>& page, int cols, int x0, int y0, int x1, int y1);
