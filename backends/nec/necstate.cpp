// The one record of necdrv's back end; static storage starts it zeroed.
#include "backends/nec/necstate.h"

namespace nec {

necstate nb;

}   // namespace nec
