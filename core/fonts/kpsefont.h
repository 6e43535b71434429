// kpathsea behind the font source (fontsource.h); the only code that sees
// kpathsea's headers.
#pragma once
#include "core/fonts/fontsource.h"

// The path kpathsea gives (not yet opened), or why there is none.
fontfile kpsefind(const fontrequest& rq);
bool kpsecanmake(fontformat fmt);
void kpseend();
