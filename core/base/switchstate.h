// The switch settings of the run: read by every layer, set only by the
// front (setdefs from the defaults and the environment, then option for
// each switch word of the command line).
#pragma once
#include <cstdint>
#include <string>

constexpr int MAXRANGE = 257;

// The -d bits, as the README's table lists them; -d takes their sum.
enum debugbit : uint16_t {
    DBG_GRAPHICS =
        1,   // each page's pictures: specials sent, Ghostscript's time, dots added; peak memory
    DBG_DISPCHAR = 2,     // character placement and raster words (standard output)
    DBG_MAKERS = 4,       // what the font makers say, on the screen as well as in the log
    DBG_OPENOK = 8,       // every successful open
    DBG_OPENFAIL = 16,    // every failed open
    DBG_OFFPAGE = 32,     // characters off the page
    DBG_WHOLEFILE = 64,   // whole-file font buffers (-a)
    DBG_SETCHAR = 128,    // every character set
};

struct switches {
    bool wholefile = false;                     // -a
    bool reverse = false;                       // -b
    uint16_t debug = 0;                         // -d, accumulated: a sum of debugbit values
    std::string helpline;                       // DVIHELP
    std::string fmtorder;                       // FONTLIST
    int16_t gfpos = 0, pkpos = 0, pxlpos = 0;   // FONTLIST as ranks of the formats (fmtranks)
    bool vfafter = false;                       // FONTLIST names VF after a bitmap format
    std::string fontdir;                        // TEXFONTS
    bool fontdirgiven = false;                  // TEXFONTS set by the environment or -e
    std::string mktexpk;                        // -eMKTEXPK: "0" turns font making off, "1" on
    std::string makejobs;   // DVIJOBS: fonts made at once; empty: the processors
    std::string inputdir;   // TEXINPUTS
    std::string
        dviout;   // DVIOUT: the output file ("-": standard output); empty: beside the DVI file
    std::string gstimeout;   // GSTIMEOUT: seconds Ghostscript may take for a page
    std::string subname;     // -f, else derived from the first DVI file
    bool subgiven = false;   // -f named a file
    bool hires = true;       // necdrv; -h clears it
    bool alldots = false;    // DOTS=all: every dot, each band in an even and an odd pass
    bool logging = true;     // -l clears it
    int32_t usermag = 0;     // -m; setdefs starts it at the base magnification
    int16_t rangefirst[MAXRANGE] = {};
    int16_t rangelast[MAXRANGE] = {};
    int16_t rangestep[MAXRANGE] = {};
    int16_t nranges = 0;
    std::string rangeword[MAXRANGE];   // each -o as typed, for the warnings about it
    bool allpages = false;             // no -o given: the one range is every page
    bool preload = true;               // -p clears it
    bool quiet = false;                // -q
    bool rleout = false;               // -r
    double xoffin = 1.0;               // -x in inches
    double yoffin = 1.0;               // -y in inches
};
extern switches sw;
