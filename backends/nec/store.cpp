// Not yet built.
#include <cstdlib>
#include "core/render/backend.h"
// Every hook here but devend ends the process by SIGABRT, skipping atexit handlers.
void devsetup() { std::abort(); }
void getbmap() { std::abort(); }
void clearbmap() { std::abort(); }
uint32_t* rd_bitmap(int16_t, int16_t) { std::abort(); }
void devend() {}
void devclean(int16_t) { std::abort(); }
