// The one record of necdrv's back end; static storage starts it zeroed.
#include "backends/nec/necstate.h"

necstate nb;
char bmaposname[4096] = "bmap.tmp";
