// tshdrv's back end as the record its main hands to the run, with the
// program's build constants, which the record carries.
#pragma once
#include <cstdint>

#include "core/base/buildconst.h"
#include "core/device/backend.h"

extern const buildconst tshtable;
extern const backend tosbackend;

namespace toshiba {

// The record's operations, as a test of this back end may call them.
void devsetup();
void prtbmap();
void devend();
[[noreturn]] void devclean(int16_t status);

}   // namespace toshiba
