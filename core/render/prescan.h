// A quick pass over every page's specials before the first page prints:
// the prologue files and literals the document asks for, the colour stack
// and background each page begins with, and which pages draw graphics.
#pragma once
#include <string>
#include <vector>

struct pagescan {
    std::vector<std::string> colors;   // the colour stack at the page's bop
    std::string background;            // the page's background colour, or empty
    bool graphics = false;             // something on the page is drawn by Ghostscript
    bool whole = false;                // by code whose extent only Ghostscript knows
    double tallest = 0;                // the tallest figure sized as graphicx sizes it, in bp
};

struct docscan {
    std::vector<pagescan> pages;        // in file order
    std::vector<std::string> headers;   // header= files, in the order met
    std::string literals;               // ! specials, in the order met
};

docscan prescan();
// The colour stack after one color special: push, pop, or a new bottom.
void colorstep(std::vector<std::string>& stack, const std::string& arg);
