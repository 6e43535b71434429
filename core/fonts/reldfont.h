// The loading step of a new font definition: its file made current, its
// format recognised, its directory read.
#pragma once

struct font_entry;

int reldfont(font_entry* f);   // nothing for null

// A local font's file, looked for, opened and read the first time a packet
// selects it; from then on it is a font like any other.
void loadlocal(font_entry* f);
