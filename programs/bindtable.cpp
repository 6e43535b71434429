// The program's table as the core's `bc`: built once per program, with
// DRV_TABLE naming its table (tshtable, epstable or nectable).
#include "programs/tables.h"

const buildconst& bc = DRV_TABLE;
