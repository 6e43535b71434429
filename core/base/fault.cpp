/*
 * Wraps a message in a thrown fault.
 */
#include "core/base/fault.h"

#include <utility>

void fail(std::string msg) { throw fault{std::move(msg)}; }

void fail(const char* msg) {
    fault f;
    // Only the pointer is kept: msg must outlive the catch.
    f.fixed = msg;
    throw f;
}
