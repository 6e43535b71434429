// Type 1 fonts (the raw fonts of Times, Palatino, Latin Modern ...) made
// into PK files by ps2pk, with the encoding, slant and extension the map
// file gives, at the printer's own horizontal and vertical resolution.
#pragma once
#include <string>
#include <vector>

// What a dvips map file (psfonts.map) says of one TeX font name.
struct psfont {
    bool found = false;
    std::string fontfile;   // utmr8a.pfb
    std::string encfile;    // 8r.enc, or empty
    std::string slant;      // ".167", or empty
    std::string extend;     // ".82", or empty
};

// The last line of the map text for name, read as mktexpk reads it: the
// characters < [ " dropped, then *.enc, *.pfa or *.pfb, "x SlantFont" and
// "x ExtendFont" among the words after the name.
psfont psmapentry(const std::string& maptext, const std::string& name);

// ps2pk's words: -X xdpi -Y ydpi -R bdpi, -S slant, -E extend, -e encoding,
// the font file and the PK file to write.
std::vector<std::string> ps2pkargs(const psfont& f, int xdpi, int ydpi, int bdpi,
                                   const std::string& out);

// Runs a program from its words (no shell), its output to standard error
// unless quiet; true when it ran and ended with status 0.
bool runwords(const std::vector<std::string>& words, bool quiet);

// The vertical resolution of a font made at xdpi for a printer of
// xbase x ybase dots per inch, to the nearest dot.
int ydpiof(int xdpi, int xbase, int ybase);

// The mode directory of such fonts below fonts/pk: our own, named by the
// printer's resolutions (ps2pk240x216), so that they never meet the square
// fonts of mktexpk and other drivers (fonts/pk/modeless).
std::string ps2pkmode(int xbase, int ybase);
