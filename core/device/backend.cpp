/*
 * Holds the run's back end by address: usebackend must precede dev, and the record must outlive
 * its use.
 */
#include "core/device/backend.h"

namespace {
const backend* current = nullptr;
}   // namespace

void usebackend(const backend& b) { current = &b; }

const backend& dev() { return *current; }
