// Characters of virtual fonts: each one's packet drawn at the reference
// point, then the escapement of its width.
#pragma once

#include "core/render/dispatch.h"

// The character of a virtual font that dispatch handed back in pc (its
// code and whether it is set or put): met::more, or met::bad with pc.why.
met setvchar(pagecall& pc);
