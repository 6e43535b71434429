// Build constants of tshdrv: Toshiba P-1351, 180 x 180 dpi, bitmap in memory.
#include "programs/tables.h"

const buildconst tshtable = {
    "tsh", "2.10", "Toshiba P-1351 180h x 180v dpi dot matrix printer", "tos",
    833, 166.6, 180, 180, 1.0,
    1620, 1280, 40, true, 39,
    3, true, false, false, false, "FSEEK()",
    "Usage: %s {-a} {-b} {-c#} {-d#} {-eENVNAME=value} {-ffontsubfile} {-l} {-m#} {-o#:#:#} {-o#:#} {-o#} {-p} {-r} {-x#{units}} {-y#{units}} dvifile(s)",
    "type d:\\tex\\dvi.hlp", "d:\\tex\\inputs\\", "d:\\tex\\fonts\\", "PK-GF-PXL",
    "texfonts", ".sub",
    "tshdrv", "toshiba", 180,
};
