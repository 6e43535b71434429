// The back ends' records, by name: each program hands its own to the run.
#pragma once
#include "backends/epson/devhooks.h"
#include "backends/nec/necdevice.h"
#include "backends/toshiba/tosdevice.h"
