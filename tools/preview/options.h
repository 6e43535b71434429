// dotpreview's command line.
#pragma once
#include <string>

#include "tools/preview/pagelist.h"
#include "tools/preview/printers.h"
#include "tools/preview/sheet.h"

struct options {
    const printer* pr = nullptr;   // from --printer, else from the stream's extension
    bool dotsview = false;         // --view dots (default paper)
    int dpi = 300;                 // paper view
    double dotmm = 0;              // 0: the printer's own
    const sheet* paper = &sheets[0];
    pagelist pages;
    std::string pdf;   // --pdf FILE
    int jobs = 0;      // pages drawn at once (--jobs; 0 until parsed)
    bool stats = false, quiet = false, help = false, version = false;
    std::string stream;   // "-": the standard input
    std::string outdir;   // empty: see wantpng()
    bool outdirgiven = false;

    // PNG files are written unless only --pdf or --stats was asked for.
    bool wantpng() const { return outdirgiven || (pdf.empty() && !stats); }
};

// False with error set on a bad command line.
bool parseoptions(int argc, char** argv, options& opt, std::string& error);

std::string helptext();
