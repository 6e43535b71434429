#include "tools/preview/pagesource.h"

namespace {

// The Toshiba and Epson decoders give lines of '.' and '#'.
void fromlines(const std::vector<std::string>& lines, int cols, dotpage& pg)
{
    pg.resize(cols, int(lines.size()));
    for (int l = 0; l < pg.lines; l++)
        for (int c = 0; c < cols; c++)
            if (lines[size_t(l)][size_t(c)] == '#')
                pg.set(c, l);
}

// The NEC decoder counts columns of 1/360 inch; a 180-dpi dot marks the
// left one of its two.
void fromnec(const necpage& np, int xdpi, dotpage& pg)
{
    int step = 360 / xdpi;
    pg.resize(PAGECOLS / step, PAGELINES);
    for (int l = 0; l < PAGELINES; l++)
        for (int x = 0; x < PAGECOLS; x += step)
            if (np.dots[size_t(l)][size_t(x)])
                pg.set(x / step, l);
}

}  // namespace

void dotpage::resize(int c, int l)
{
    cols = c;
    lines = l;
    dots.assign(size_t(c) * size_t(l), 0);
}

pagesource::pagesource(const printer& p, const std::string& stream)
    : pr(p), tos(stream), eps(stream), nec(stream, p.xdpi == 360 ? 360 : 180)
{
}

bool pagesource::next(dotpage& pg)
{
    if (pr.kind == family::toshiba) {
        tospage tp;
        if (!tos.next(tp))
            return false;
        fromlines(tp.lines, TOSCOLS, pg);
        pg.begin = tp.begin, pg.end = tp.end;
    } else if (pr.kind == family::epson) {
        epspage ep;
        if (!eps.next(ep))
            return false;
        fromlines(ep.lines, EPSCOLS, pg);
        pg.begin = ep.begin, pg.end = ep.end;
    } else {
        necpage np;
        if (!nec.next(np))
            return false;
        fromnec(np, pr.xdpi, pg);
        pg.begin = np.begin, pg.end = np.end;
    }
    return true;
}

const std::string& pagesource::error() const
{
    return !tos.error.empty() ? tos.error : !eps.error.empty() ? eps.error : nec.error;
}
