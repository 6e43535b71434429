// The open font-file slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct font_entry;

struct fontslot {
    FILE* stream = nullptr;
    int16_t usecount = 0;   // times made current since it was opened
};

// A font file read whole into memory (-a): the font reads `stream`, which
// serves the copy `buf`; `file` is the font file's own stream, kept open
// until the copy is given back.
struct wholecopy {
    FILE* stream = nullptr;
    FILE* file = nullptr;
    char* buf = nullptr;
    size_t size = 0;
    int64_t pos = 0;   // the reading position in buf
};

struct slotstate {
    fontslot fontfiles[16];   // slots 1 to maxopen (index 0 unused)
    int16_t nopen = 0;        // slots 1 to nopen hold a stream each
    wholecopy copies[16];     // whole-file copies in use, stream null when free
};
extern slotstate sl;

// report false: a font without a file is left to the caller to report
// (nofontfile), which has another place to look first.
// f's file made the one the readers read (ft.fontfp, ft.lastfont); null
// when it has none.
void openfont(font_entry* f, bool report = true);
void nofontfile(font_entry* f);   // the warning of a font that has no file
FILE* closefnt(FILE* stream);     // gives back a whole-file copy; returns the stream to close
void closefonts();                // dviterm: every slot closed and emptied
void clearslots();                // a new DVI file: no slot counted as open
void resetslots();                // as at the start of a run: no slot, no whole-file copy
