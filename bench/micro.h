// What the micro-benchmarks of every program share: the 30-page plain TeX
// document of bench/run.sh opened as the program opens a DVI file (its fonts
// defined from the postamble, the store set up), and a page of text drawn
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

// A store's moves: drawing at the rows row(n) names in turn, n = 0, 1, ...
void drawmoves(benchmark::State& state, int16_t (*row)(long n));

// The printer's walk over a page of text: rows - 1 down to 0, each read
// once through read, after prepare (the store's flush, if it has one).
void printwalk(benchmark::State& state, int rows, void (*prepare)(),
               const uint32_t* (*read)(int16_t y));
