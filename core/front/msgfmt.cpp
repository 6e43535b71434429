// Not yet built.
#include <cstdlib>
#include "core/front/msgfmt.h"
std::string strfmt(const char*, ...) { std::abort(); }
