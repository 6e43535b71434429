// What the micro-benchmarks of every program share: the 30-page plain TeX
// document of bench/run.sh opened as the program opens a DVI file (its fonts
// defined from the postamble, the page set up), and a page of text drawn
// into the program's page bitmap.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

struct font_entry;

bool opendoc(const char* fontlist);   // FONTLIST "PK" or "GF"; false when the data is missing
void closedoc();
font_entry* findfont(const char* name);
// A page of text in the font, perinch lines to the inch; the characters drawn.
long drawtext(const char* font = "cmr10", int perinch = 6);
