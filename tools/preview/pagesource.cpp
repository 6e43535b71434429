/*
 * Turns decoded printer pages into one common dotpage, whichever printer the stream was meant for.
 * Both constructors hang all three readers on one byte window, and next drives just the reader
 * that pr.kind selects. The page's dots are then copied into the caller's dotpage, along with its
 * byte range and counts.
 */
#include "tools/preview/pagesource.h"

#include <algorithm>

namespace {

// The Toshiba and Epson decoders give lines of '.' and '#'.
void fromlines(const std::vector<std::string>& lines, int cols, dotpage& pg) {
    pg.resize(cols, int(lines.size()));
    for (int l = 0; l < pg.lines; l++) {
        const std::string& line = lines[size_t(l)];
        for (size_t c = line.find('#'); c != std::string::npos; c = line.find('#', c + 1))
            pg.set(int(c), l);
    }
}

// The NEC decoder counts columns of 1/360 inch; a 180-dpi dot marks the
// left one of its two.
void fromnec(const necpage& np, int xdpi, dotpage& pg) {
    int step = 360 / xdpi;
    pg.resize(PAGECOLS / step, PAGELINES);
    for (int l = 0; l < PAGELINES; l++) {
        const uint8_t* in = np.dots[size_t(l)].data();
        const uint8_t* end = in + PAGECOLS;
        // step is 1 at 360 dpi and 2 at 180: there a dot at column 10 lands in column 5, and one
        // at column 11 is dropped.
        for (const uint8_t* at = std::find(in, end, 1); at != end; at = std::find(at + 1, end, 1))
            if ((at - in) % step == 0) pg.set(int(at - in) / step, l);
    }
}

}   // namespace

void dotpage::resize(int c, int l) {
    cols = c;
    lines = l;
    // assign, unlike a plain resize, also clears what a reused page held, so no dot of an earlier
    // page shows through.
    dots.assign(size_t(c) * size_t(l), 0);
    perline.assign(size_t(l), 0);
}

// own is declared before the readers, so the window exists by the time they take it.
pagesource::pagesource(const printer& p, const std::string& stream)
    : pr(p),
      own(new bytewindow(stream)),
      tos(*own),
      eps(*own),
      nec(*own, p.xdpi == 360 ? 360 : 180) {
    tos.strike = eps.strike = nec.strike = true;   // the paper shows what the pins strike
}

pagesource::pagesource(const printer& p, bytewindow& stream)
    : pr(p), tos(stream), eps(stream), nec(stream, p.xdpi == 360 ? 360 : 180) {
    tos.strike = eps.strike = nec.strike = true;
}

bool pagesource::next(dotpage& pg, bool dots) {
    if (pr.kind == family::toshiba) {
        tospage tp;
        if (!tos.next(tp)) return false;
        if (dots) fromlines(tp.lines, TOSCOLS, pg);
        pg.begin = tp.begin, pg.end = tp.end, pg.count = tp.count;
    } else if (pr.kind == family::epson) {
        epspage ep;
        if (!eps.next(ep)) return false;
        if (dots) fromlines(ep.lines, EPSCOLS, pg);
        pg.begin = ep.begin, pg.end = ep.end, pg.count = ep.count;
    } else {
        necpage np;
        if (!nec.next(np)) return false;
        if (dots) fromnec(np, pr.xdpi, pg);
        pg.begin = np.begin, pg.end = np.end, pg.count = np.count;
    }
    return true;
}

const std::string& pagesource::error() const {
    return !tos.error.empty() ? tos.error : !eps.error.empty() ? eps.error : nec.error;
}
