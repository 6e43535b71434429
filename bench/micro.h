// What the micro-benchmarks of every program share: the 30-page plain TeX
// document of bench/run.sh opened as the program opens a DVI file (its fonts
// defined from the postamble, the store set up), and a page of text drawn
// into the program's page bitmap.
#pragma once

struct font_entry;

bool opendoc(const char* fontlist);   // FONTLIST "PK" or "GF"; false when the data is missing
void closedoc();
font_entry* findfont(const char* name);
long drawtext();                      // a page of cmr10 text; the characters drawn
