// One DVI file from start to end: format ranks, pages selected, in order.
#pragma once

#include "core/base/textscan.h"
#include "core/render/page.h"

void dvifile(const char* name);

// Parts of dvifile, each a step of its own.
bool fmtranks(const char* order);    // sw.gfpos, pkpos, pxlpos; false if none named
void resolveranges(int totpages);    // negative page numbers counted from the end
bool pageselected(int k);            // page k lies in one of the ranges
void defaultsub();                   // sw.subname from the DVI file opened, unless set before
void pageended(const pagedone& d);   // prints the page, or ends the document or the run
