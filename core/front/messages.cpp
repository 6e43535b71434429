// Not yet built.
#include <cstdlib>
#include "core/front/messages.h"
// Static storage starts logstream as null although the struct gives it no initialiser; a local
// logstate would not.
logstate lg;
void fatalerr(const std::string&) { std::abort(); }
void warnmsg(const std::string&) { std::abort(); }
const char* cntrstr() { std::abort(); }
void tracopen(FILE*, const std::string&, const char*) { std::abort(); }
void tracopen(bool, const std::string&, const char*) { std::abort(); }
void replaylog() { std::abort(); }
