// Build constants of necdrv: NEC P-2200, 360 x 180 dpi, block-cached bitmap file.
#include "programs/tables.h"

const buildconst nectable = {
    "nec", "2.10", "NEC P-2200 360h x 180v dpi dot matrix printer", "nec",
    1800, 360.0, 360, 180, 0.5,
    1980, 2880, 90, true, 90,
    15, false, true, true, true, "FSEEK()",
    "Usage: %s {-a} {-b} {-c#} {-d#} {-eENVNAME=value} {-ffontsubfile} {-l} {-m#} {-o#:#:#} {-o#:#} {-o#} {-p} {-r} {-x#{units}} {-y#{units}} dvifile(s)",
    "type d:\\tex\\dvi.hlp", "d:\\tex\\inputs\\", "d:\\tex\\fonts\\", "PK-GF-PXL",
    "texfonts", ".sub",
    "necdrv", "nechi", 360,
};
