#include "backends/toshiba/tospage.h"

namespace toshiba {

pageview pv;

}   // namespace toshiba
