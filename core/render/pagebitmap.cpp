#include "core/render/pagebitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/behind.h"
#include "core/base/fault.h"
#include "core/base/inflight.h"
#include "core/base/msgfmt.h"

pagebitmap pb;

namespace {

// Room for a glyph row as wide as any page's row, from its first word.
uint32_t spill[512];

// A page of layout g, all zero, with a spare row behind the last for the
// word one past it that a layout without a spill word lets the drawing
// name; false when there is no room.
bool newpage(const pagegeom& g, uint32_t*& rows, bool*& drawn) {
    rows = static_cast<uint32_t*>(std::calloc(size_t(g.rows + 1) * size_t(g.stride), 4));
    drawn = static_cast<bool*>(std::calloc(size_t(g.rows), sizeof(bool)));
    if (rows != nullptr && drawn != nullptr) return true;
    std::free(rows);
    std::free(drawn);
    rows = nullptr;
    drawn = nullptr;
    return false;
}

bool samegeom(const pagegeom& a, const pagegeom& b) {
    return a.rows == b.rows && a.stride == b.stride && a.lastword == b.lastword &&
           a.refuseoff == b.refuseoff;
}

// Zeros the rows that drawn marks, and the marks: each run of drawn rows
// (a line of text, a rule) at once, undrawn marks passed eight at a time.
void clearrows(uint32_t* rows, bool* drawn) {
    int n = pb.geom.rows, stride = pb.geom.stride;
    for (int y = 0; y < n; ++y) {
        uint64_t eight = 0;
        while (y + 8 <= n && (std::memcpy(&eight, drawn + y, 8), eight == 0)) y += 8;
        if (y >= n) break;
        if (!drawn[y]) continue;
        int end = y;
        while (end < n && drawn[end]) drawn[end++] = false;
        std::memset(rows + size_t(y) * stride, 0, size_t(end - y) * stride * sizeof(uint32_t));
        y = end;
    }
}

// The page in flight stays with the printing: the next is drawn in the
// other, which the page before it left as rows to clear. Where there is no
// room for a second page, the printing is waited for.
void turnpage() {
    if (pb.otherrows == nullptr && !newpage(pb.geom, pb.otherrows, pb.otherdrawn))
        return behindwait();
    std::swap(pb.rows, pb.otherrows);
    std::swap(pb.drawn, pb.otherdrawn);
    releasepage();
}

}   // namespace

void pagestore(const pagegeom& g) {
    if (pb.rows != nullptr && samegeom(pb.geom, g)) return;
    pagedrop();
    if (g.rows <= 0) return;
    if (!newpage(g, pb.rows, pb.drawn))
        fail("getbmap():  Cannot allocate space for page image bitmap");
    pb.geom = g;
}

void pageclear() {
    if (pb.rows == nullptr) pagestore(dev().page);
    if (pb.rows == nullptr) return;
    if (turnowed()) turnpage();
    clearrows(pb.rows, pb.drawn);
}

void pagedrop() {
    std::free(pb.rows);
    std::free(pb.drawn);
    std::free(pb.otherrows);
    std::free(pb.otherdrawn);
    pb = pagebitmap{};
}

pageview pagenow() { return pageview{pb.rows, pb.drawn, pb.geom.rows, pb.geom.stride}; }

bool pageblank(const pageview& v, int lo, int hi) {
    if (lo < 0) lo = 0;
    if (hi > v.height - 1) hi = v.height - 1;
    for (int y = lo; y <= hi; ++y)
        if (v.drawn[y]) return false;
    return true;
}

__attribute__((noinline, cold)) uint32_t* offpage(int16_t y, int16_t xw) {
    if (pb.geom.refuseoff) {
        std::fputs(strfmt("\r\nBitmap read out of range X = %d, Y = %d\r\n", xw, y).c_str(),
                   stdout);
        std::fflush(stdout);
        fail("rd_bitmap():  Out of range pointer");
    }
    std::memset(spill, 0, sizeof spill);
    return spill;
}
