// dotfonts' back end: no page to print, the run ended as every back end ends it.
#pragma once
#include "core/device/backend.h"

extern const backend nobackend;
