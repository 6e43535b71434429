// The pages of a printer stream, read one at a time through the decoder of
// its printer, each turned into the dots it puts on paper.
#pragma once
#include <string>

#include "tools/decode/epsdecode.h"
#include "tools/decode/necdecode.h"
#include "tools/decode/tosdecode.h"
#include "tools/preview/dotpage.h"
#include "tools/preview/printers.h"

struct pagesource {
    const printer& pr;
    tosreader tos;
    epsreader eps;
    necreader nec;

    pagesource(const printer& p, const std::string& stream);
    // False at the end of the stream and at a damaged page (then error()
    // says what and at which byte).
    bool next(dotpage& pg);
    const std::string& error() const;
};
