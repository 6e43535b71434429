// kpathsea behind the font source (fontsource.h); the only code that sees
// kpathsea's headers.
#pragma once
#include <string>

#include "core/fonts/fontsource.h"

// The path kpathsea gives (not yet opened), or why there is none.
fontfile kpsefind(const fontrequest& rq);
bool kpsecanmake(fontformat fmt);
// The fonts missing at their resolutions made at once (fontmaker.h), each
// as kpsefind would make it; what is found or made is kept for kpsefind.
void kpsepremake(const std::vector<fontrequest>& fonts);
// The VF file kpathsea has for a font, or "", traced nowhere.
std::string kpsevfpath(const std::string& name);
// A PostScript prologue file (tex.pro, a header= file) or, with picture, a
// figure, where dvips would find it; empty when there is none.
std::string kpsesupport(const std::string& name, bool picture);
void kpseend();
