/*
 * Measures a page's ink and words the result as one line of text. statsof walks the rows once,
 * skipping the blank ones by their dot counts, and takes the printer's cost from the counts stored
 * in the page; statsline only formats.
 */
#include "tools/preview/pagestats.h"

#include <algorithm>
#include <cstdio>

pagestats statsof(const dotpage& pg, const printer& pr) {
    pagestats st;
    // Starts inside out, so the first inked row sets all four bounds.
    int c0 = pg.cols, c1 = -1, l0 = pg.lines, l1 = -1;
    for (int l = 0; l < pg.lines; l++) {
        if (pg.perline[size_t(l)] == 0) continue;
        st.dots += pg.perline[size_t(l)];
        const uint8_t* row = pg.row(l);
        int first = int(std::find(row, row + pg.cols, 1) - row);
        int last = pg.cols - 1;
        while (last > first && !row[last]) last--;
        c0 = std::min(c0, first), c1 = std::max(c1, last);
        l0 = std::min(l0, l), l1 = l;
    }
    // The far edges take one more because a dot has width: columns 90 to 179 at 180 dpi give 0.5
    // to 1 inch. Without dots the extent stays 0.
    if (st.dots > 0) {
        st.left = double(c0) / pr.xdpi, st.right = double(c1 + 1) / pr.xdpi;
        st.top = double(l0) / pr.ydpi, st.bottom = double(l1 + 1) / pr.ydpi;
    }
    st.unstruck = pg.count.unstruck;
    st.passes = pg.count.passes;
    st.advances = pg.count.advances;
    st.bytes = pg.end - pg.begin;
    return st;
}

std::string statsline(int page, const pagestats& st) {
    char ink[96], cost[96];
    if (st.dots == 0)
        std::snprintf(ink, sizeof ink, "no ink");
    else
        std::snprintf(ink, sizeof ink, "ink %.3f-%.3f in across, %.3f-%.3f in down", st.left,
                      st.right, st.top, st.bottom);
    std::snprintf(cost, sizeof cost, "%d %s, %d paper %s", st.passes,
                  st.passes == 1 ? "pass" : "passes", st.advances,
                  st.advances == 1 ? "advance" : "advances");
    char line[256];
    std::snprintf(line, sizeof line, "page %d: %ld dots, %ld not struck, %s, %s, %zu bytes", page,
                  st.dots, st.unstruck, ink, cost, st.bytes);
    return line;
}
