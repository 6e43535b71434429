// The page pictures of a document as one PDF file, each page the sheet's
// size, so that a preview can be looked through, shared or printed
// anywhere. Each picture is deflated on the thread that drew it
// (pdfpack); the file itself only strings the finished pages together, in
// page order, and keeps no page once it is written.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tools/preview/greyimage.h"
#include "tools/preview/sheet.h"

// The part of a page's picture that holds ink, deflated; the rest of the
// page is the PDF page's own white, which costs nothing to store or draw.
struct pdfpicture {
    int x0 = 0, y0 = 0, w = 0, h = 0;   // in pixels from the top left; w 0: a white page
    int pageh = 0;                      // the whole picture's height, in pixels
    double xdpi = 0, ydpi = 0;
    bool bilevel = false;   // one bit a pixel, drawn without smoothing
    std::string data;       // the rows, zlib-deflated
};

pdfpicture pdfpack(const greyimage& img);

struct pdfdoc {
    FILE* out = nullptr;
    bool stdout_ = false;           // path "-": the standard output, not closed
    long long at = 0;               // bytes written so far
    std::vector<long long> objat;   // where each object begins; [0] unused
    std::vector<int> pageobj;       // the page objects, in page order
    double width = 0, height = 0;   // the sheet, in points
    std::string error;

    ~pdfdoc();
};

// False with doc.error set when the file cannot be made. The title names
// the stream in the PDF's information.
bool pdfopen(pdfdoc& doc, const std::string& path, const sheet& sh, const std::string& title);
// One page: the picture scaled to the sheet by its pixels per inch.
bool pdfpage(pdfdoc& doc, const pdfpicture& pic);
// Writes the rest of the file; false if anything went wrong on the way.
bool pdfclose(pdfdoc& doc);
