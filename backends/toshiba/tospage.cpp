#include "backends/toshiba/tospage.h"

// Glyphs are kept inside the page by the compositing itself; anything
// addressed outside it loses its ink rather than ending the run.
const pagegeom devpage = {TSHROWS, TSHWORDS, TSHWORDS - 1, false};

pageview pv;
