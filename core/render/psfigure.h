// An EPS figure of a PSfile= special: its name and attributes as dvips
// reads them, the file found and read by us, and the PostScript that places
// it with dvips's figure procedures.
#pragma once
#include <string>
#include <string_view>

struct psfig {
    std::string name;    // as the special gives it
    std::string attrs;   // "0 @llx 0 @lly ... @setspecial"'s arguments
    std::string code;    // the figure's own PostScript
    std::string why;     // why it is not drawn, when it is not
    double high = -1;    // its placed height in big points, -1 when not known
};

psfig readfigure(std::string_view arg);
// The height in big points that a PSfile= special's figure is placed at,
// read from its attributes alone: -1 unless it is only sized (as graphicx
// sizes it), when its extent is left to Ghostscript.
double figureheight(std::string_view arg);
// The figure placed at the current point: what follows `hh vv a`.
std::string figureps(const psfig& f);
