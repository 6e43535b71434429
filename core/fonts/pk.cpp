// Not yet built.
#include <cstdlib>
#include "core/fonts/pk.h"
int readpk() { std::abort(); }
int charpk(int, void (*)(int, int)) { std::abort(); }
bool getbit() { std::abort(); }
int getnyb() { std::abort(); }
int32_t pknum() { std::abort(); }
void skpkspec() { std::abort(); }
