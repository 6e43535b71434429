// The page state shared by the interpreter, positioning, characters and
// compositing.
#include "core/render/pagestate.h"

pagestate pg;

void resetpg() { pg = pagestate{}; }
