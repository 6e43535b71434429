// The printers whose streams dotpreview reads: their dot grids and the ink
// one pin strike leaves on the paper.
#pragma once
#include <string>

// Which decoder reads the printer's stream.
enum class family { toshiba, epson, nec };

struct printer {
    const char* name;    // as --printer takes it
    const char* ext;     // the stream file's extension that implies it ("" none)
    const char* model;   // for --help
    int xdpi, ydpi;      // the dot grid
    double dotmm;        // diameter of the ink of one pin strike, in mm
    family kind;
};

extern const printer printers[];
extern const int nprinters;

const printer* findprinter(const std::string& name);   // by --printer name
const printer* printerfor(const std::string& path);    // by the file's extension
// The extension of the printer's program's output (tos, eps, nec): the
// previews of one document's streams for two printers are named apart by it.
const char* progext(family kind);
