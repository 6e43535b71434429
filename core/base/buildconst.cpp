#include "core/base/buildconst.h"

namespace {
// A copy rather than a pointer, so that `bc` stays a plain reference the
// whole core reads without a check.
buildconst bound{};
}   // namespace

const buildconst& bc = bound;

void useconsts(const buildconst& table) { bound = table; }
