// The fault a reader of the core throws to end the run, caught where a test
// can look at its message and status.
#pragma once
#include <functional>
#include <string>

#include "core/base/fault.h"

// What fn threw; status 0 and the text "no fault" when it returned.
fault faultof(const std::function<void()>& fn);
