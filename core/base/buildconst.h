// The build constants: everything in which tshdrv, epsdrv and necdrv differ
// apart from their back end's code. Each back end carries its program's
// table in its record (backends/<name>/<prog>const.cpp); the run binds the
// record's table as `bc` (useconsts) when it takes the record, and the shared
// core reads only `bc`. dotfonts, which works for any of the three, binds
// the one it is asked for.
#pragma once
#include <cstdint>

struct buildconst {
    const char* progkind;   // "tsh", "eps" or "nec": for tests and tools only
    const char* version;    // banner and usage
    const char* device;     // banner and usage
    const char* outext;     // output file extension, without the dot
    int32_t basemag;        // magnification number of the base resolution
    double basedpi;         // pixels per inch at basemag
    int xdpi;               // pixels per inch of the horizontal page offset
    int ydpi;               // pixels per inch of the vertical page offset
    double vfactor;         // vconv / conv

    // Page bitmap geometry.
    int16_t pageh;      // H: page height in pixels, rows counted by vv
    int16_t pagew;      // Wpx: page width in pixels
    int16_t rowwords;   // W: 32-bit words per bitmap row
    bool clipglyphs;    // dispchar keeps glyph words inside the page and marks no row drawn without ink
    int16_t lastword;   // highest word index dispchar may write in a row (W or W - 1)

    // Differences in the shared core.
    int16_t maxopen;        // font files kept open
    bool wholefileok;       // -a reads font files whole into memory
    bool hasres;            // -h is a legal switch (hires)
    bool halfraster;        // rasters stored vertically halved
    bool emptyoutput;       // the output file is made empty and never written (necdrv)
    const char* seekname;   // "FSEEK()" or "fseek()" in the font readers' messages
    const char* usage;      // usage line format, %s = pgmname

    // Built-in defaults of the strings (a DOS path each).
    const char* helpline;
    const char* inputdir;
    const char* fontdir;
    const char* fmtorder;
    const char* subbase;
    const char* subext;

    // Fonts through kpathsea: the program's own name, and the METAFONT mode
    // and base resolution its fonts are looked for and made in.
    const char* progname;
    const char* mfmode;
    int mfbase;

    // The bytes every printer stream of the program begins with (its first
    // page's first command): an existing output file is replaced only when
    // it begins so, or is empty.
    const char* streamhead;
    int headlen;
};

// The table of the run: a copy of the one bound last, all zero before.
extern const buildconst& bc;
void useconsts(const buildconst& table);
