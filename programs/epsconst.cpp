// Build constants of epsdrv: Epson 9-pin, 240 x 216 dpi, bitmap in a temporary file.
#include "programs/tables.h"

const buildconst epstable = {
    "eps", "2.11 [test]", "Epson 9-pin family 240/216-dpi matrix printer", "eps",
    1200, 240.0, 240, 216, 0.9,
    2376, 1920, 60, false, 60,
    5, true, false, false, false, "fseek()",
    "Usage: %s {-a} {-b} {-c#} {-d#} {-eENVNAME=value} {-ffontsubfile} {-l} {-m#} {-o#:#:#} {-o#:#} {-o#} {-p} {-r} {-t} {-x#{units}} {-y#{units}} {-z} dvifile(s)",
    "type \\tex\\dvi.hlp", "\\TEX\\INPUTS\\", "\\TEX\\FONTS\\", "PK-GF-PXL",
    "TEXFONTS", ".SUB",
    "epsdrv", "epson", 240,
};
