// The page bitmap of necdrv: rows of 91 words (90 of pixels and the spill
// word that compositing writes one past the row), row y at word 91 y.
#include "backends/nec/necbitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "backends/nec/necstate.h"
#include "core/base/behind.h"
#include "core/base/inflight.h"
#include "core/base/messages.h"
#include "core/base/sigclean.h"
#include "core/device/backend.h"

namespace {

// Accesses outside rows 0..1979 or words 0..90 land in a zeroed spare row
// that is never printed; the xw words up to word 90 fit behind the address.
__attribute__((noinline)) uint32_t* outside(int16_t xw) {
    std::memset(nb.spare, 0, sizeof nb.spare);
    return (xw >= 0 && xw <= ROWW) ? nb.spare + xw : nb.spare;
}

bool onpage(int16_t y, int16_t xw) { return unsigned(y) < unsigned(NROWS) && unsigned(xw) <= ROWW; }

}   // namespace

void clearrows(uint32_t* page, bool* drawn) {
    for (int y = 0; y < NROWS; ++y) {
        uint64_t eight = 0;
        while (y + 8 <= NROWS && (std::memcpy(&eight, drawn + y, 8), eight == 0)) y += 8;
        if (y >= NROWS) break;
        if (!drawn[y]) continue;
        int end = y;
        while (end < NROWS && drawn[end]) drawn[end++] = false;
        std::memset(page + y * ROWSTRIDE, 0, size_t(end - y) * ROWSTRIDE * sizeof(uint32_t));
        y = end;
    }
}

void getbmap() {
    if (nb.page != nullptr) return;
    nb.page = static_cast<uint32_t*>(std::calloc(PAGEWORDS, sizeof(uint32_t)));
    if (nb.page == nullptr) fatalerr("getbmap():  Cannot allocate space for page image bitmap");
    std::memset(nb.rowdrawn, 0, sizeof nb.rowdrawn);
    catchsigs();
}

// A page still being printed behind the drawing stays with the printing:
// the next is drawn in the second page, which the page before it left, as
// rows to clear. Where there is no room for a second page, the printing is
// waited for.
void turnpage() {
    if (nb.otherpage == nullptr)
        nb.otherpage = static_cast<uint32_t*>(std::calloc(PAGEWORDS, sizeof(uint32_t)));
    if (nb.otherpage == nullptr) return behindwait();
    std::swap(nb.page, nb.otherpage);
    std::swap_ranges(nb.rowdrawn, nb.rowdrawn + NROWS, nb.otherdrawn);
    releasepage();
}

void clearbmap() {
    if (nb.page == nullptr) return;
    if (turnowed()) turnpage();
    clearrows(nb.page, nb.rowdrawn);
}

// Called for every glyph row: the row's address and one mark for the clear
// are all it costs.
uint32_t* rd_bitmap(int16_t y, int16_t xw) {
    if (nb.page != nullptr && onpage(y, xw)) {
        nb.rowdrawn[y] = true;
        return nb.page + y * ROWSTRIDE + xw;
    }
    return outside(xw);
}

const uint32_t* rd_prtrow(int16_t y, int16_t xw) {
    if (nb.page != nullptr && onpage(y, xw)) return nb.page + y * ROWSTRIDE + xw;
    return outside(xw);
}

bool rowuntouched(int16_t y) { return nb.page != nullptr && onpage(y, 0) && !nb.rowdrawn[y]; }

void closebmap() {
    std::free(nb.page);
    nb.page = nullptr;
    std::free(nb.otherpage);
    nb.otherpage = nullptr;
    std::memset(nb.otherdrawn, 0, sizeof nb.otherdrawn);
}
