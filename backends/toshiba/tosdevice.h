// tshdrv's back end as the record its main hands to the run.
#pragma once
#include "core/device/backend.h"

extern const backend tosbackend;
