/*
 * Turns a page's struck dots into a picture of the whole sheet. dotsview copies grid cells one to
 * one as black pixels, while paperview scales each cell's centre to dpi and has stampdot darken
 * the picture there. Both set the size, resolution and bilevel flag that the PNG and PDF output go
 * by, and skip rows whose perline count is zero.
 */
#include "tools/preview/views.h"

#include <algorithm>
#include <cmath>

void dotsview(const dotpage& pg, const printer& pr, const sheet& sh, greyimage& img) {
    img.resize(int(std::lround(sh.width * pr.xdpi)), int(std::lround(sh.height * pr.ydpi)));
    img.xdpi = pr.xdpi;
    img.ydpi = pr.ydpi;
    img.bilevel = true;
    // Dots beyond the sheet's edge are dropped, not wrapped.
    int cols = std::min(pg.cols, img.w), lines = std::min(pg.lines, img.h);
    for (int l = 0; l < lines; l++) {
        if (pg.perline[size_t(l)] == 0) continue;
        uint8_t* out = img.row(l);
        for (int c = 0; c < cols; c++)
            if (pg.at(c, l)) out[c] = 0;
    }
}

void paperview(const dotpage& pg, const printer& pr, const sheet& sh, int dpi, const stamps& st,
               greyimage& img) {
    img.resize(int(std::lround(sh.width * dpi)), int(std::lround(sh.height * dpi)));
    img.xdpi = img.ydpi = dpi;
    img.bilevel = false;
    // A 360 x 180 grid at 180 dpi gives sx 0.5 and sy 1, so column 3 is centred at 1.75.
    double sx = double(dpi) / pr.xdpi, sy = double(dpi) / pr.ydpi;
    for (int l = 0; l < pg.lines; l++) {
        double cy = (l + 0.5) * sy;
        // Rows only go down, so once a stamp's top lies below the picture, all later ones do too.
        if (cy - st.reach > img.h) break;
        if (pg.perline[size_t(l)] == 0) continue;
        const uint8_t* row = pg.row(l);
        for (const uint8_t* at = std::find(row, row + pg.cols, 1); at != row + pg.cols;
             at = std::find(at + 1, row + pg.cols, 1))
            stampdot(img, st, (int(at - row) + 0.5) * sx, cy);
    }
}
