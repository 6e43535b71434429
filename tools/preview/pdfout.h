// The page pictures of a document as one PDF file through cairo, each page
// the sheet's size, so that a preview can be looked through, shared or
// printed anywhere.
#pragma once
#include <cstdio>
#include <string>

#include "tools/preview/greyimage.h"
#include "tools/preview/sheet.h"

typedef struct _cairo_surface cairo_surface_t;

struct pdfdoc {
    cairo_surface_t* surface = nullptr;
    FILE* out = nullptr;   // the standard output, for path "-"
    std::string error;

    ~pdfdoc();
};

// False with doc.error set when the file cannot be made. The title names
// the stream in the PDF's information.
bool pdfopen(pdfdoc& doc, const std::string& path, const sheet& sh, const std::string& title);
// One page: the picture scaled to the sheet by its pixels per inch.
bool pdfpage(pdfdoc& doc, const greyimage& img);
// Writes the rest of the file; false if anything went wrong on the way.
bool pdfclose(pdfdoc& doc);
