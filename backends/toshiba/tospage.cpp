#include "backends/toshiba/tospage.h"

pageview pv;
