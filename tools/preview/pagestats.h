// What --stats reports of a printed page: the dots struck and those sent
// that the printer cannot strike, where the ink lies on the sheet, and what
// the page cost the printer (head passes, paper advances) and the stream.
#pragma once
#include <string>

#include "tools/preview/dotpage.h"
#include "tools/preview/printers.h"

struct pagestats {
    long dots = 0;
    // The ink's extent in inches from the left edge and the top of form;
    // meaningful when dots > 0.
    double left = 0, top = 0, right = 0, bottom = 0;
    long unstruck = 0;
    int passes = 0, advances = 0;
    size_t bytes = 0;
};

pagestats statsof(const dotpage& pg, const printer& pr);
std::string statsline(int page, const pagestats& st);   // one line, no line end
