/*
 * Installs a back end's operations, then its constants.
 */
#include "core/front/bindrecord.h"

#include "core/base/buildconst.h"

void bindrecord(const backend& b) {
    usebackend(b);
    // Dereferenced here, so b.consts must not be null.
    useconsts(*b.consts);
}
