// The two pictures of a printed page, each of the whole sheet.
#pragma once
#include "tools/preview/dotpage.h"
#include "tools/preview/greyimage.h"
#include "tools/preview/printers.h"
#include "tools/preview/sheet.h"
#include "tools/preview/stamp.h"

// dots: one pixel a dot on the printer's grid (not square on the Epson and
// the NEC), black where a pin struck, for checking a stream dot by dot.
void dotsview(const dotpage& pg, const printer& pr, const sheet& sh, greyimage& img);

// paper: square pixels at dpi, each pin strike a round dot of ink of the
// stamps' diameter, centred on its grid cell.
void paperview(const dotpage& pg, const printer& pr, const sheet& sh, int dpi, const stamps& st,
               greyimage& img);
