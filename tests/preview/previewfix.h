// What dotpreview's tests share: the four kinds of stream, each printed by
// its program from a document made by TeX, and dotpreview run as a user
// runs it.
#pragma once
#include <string>
#include <vector>

#include "tests/preview/pngread.h"
#include "tests/support/runprog.h"

struct printerrun {
    const char* name;   // dotpreview's --printer
    const char* prog;   // the program that prints it
    std::vector<std::string> switches;
    int xdpi, ydpi;   // the dot grid
    double scale;     // inches on paper per inch of the DVI file
};

extern const std::vector<printerrun> printerruns;

// The DVI file testdata/docs/<doc>.dvi printed by p's program in a fresh
// folder; the path of the stream (necdrv's captured from its printer port).
std::string printdoc(const printerrun& p, const std::string& doc);

runresult dotpreview(const std::vector<std::string>& args, const std::string& cwd = "");

// The name of page n's PNG file of a stream named base.* for the printer
// named (by --printer): base-tos-n.png, base-eps-n.png, base-nec-n.png.
std::string pngname(const std::string& base, const std::string& printer, int n);

// Where the DVI origin lands on the paper, in inches from the left edge and
// from the top of form: the programs put it 1 inch (xdpi, ydpi dots) in,
// and print the page's line 1 (the dot just below the top edge) at the top
// of form, so it lands one dot line higher than 1 inch.
double originx(const printerrun& p);
double originy(const printerrun& p);
