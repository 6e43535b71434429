/*
 * Turns a thrown fault into a returned value; other exceptions pass through.
 */
#include "tests/support/faultof.h"

fault faultof(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const fault& f) {
        return f;
    }
    return fault{"no fault", nullptr, 0};
}
