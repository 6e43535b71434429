// The pages of a printer stream, read one at a time through the decoder of
// its printer, each turned into the dots it puts on paper: a dot the
// printer cannot strike (strikes.h) is left off and counted.
#pragma once
#include <memory>
#include <string>

#include "tools/decode/epsdecode.h"
#include "tools/decode/necdecode.h"
#include "tools/decode/tosdecode.h"
#include "tools/preview/dotpage.h"
#include "tools/preview/printers.h"

struct pagesource {
    const printer& pr;
    std::unique_ptr<bytewindow> own;   // the stream when given whole
    tosreader tos;
    epsreader eps;
    necreader nec;

    pagesource(const printer& p, const std::string& stream);
    pagesource(const printer& p, bytewindow& stream);   // read as the pages go
    // False at the end of the stream and at a damaged page (then error()
    // says what and at which byte). With dots false the page is only
    // checked and measured: pg keeps its dots from before.
    bool next(dotpage& pg, bool dots = true);
    const std::string& error() const;
};
