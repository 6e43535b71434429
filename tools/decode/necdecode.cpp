#include "tools/decode/necdecode.h"

#include <cstdio>

necpage::necpage() : dots(PAGELINES, std::vector<uint8_t>(PAGECOLS, 0)) {}

namespace {

struct decoder {
    const std::string& s;
    size_t at = 0;
    necstream out;
    necpage page;
    bool inpage = false;
    int line = 0, x = 0, spacing = 30;

    explicit decoder(const std::string& bytes) : s(bytes) {}

    int byte() { return at < s.size() ? static_cast<unsigned char>(s[at++]) : -1; }
    bool fail(const std::string& why) {
        char where[64];
        std::snprintf(where, sizeof where, " at byte %zu (page %zu)", at, out.pages.size() + 1);
        out.error = why + where;
        return false;
    }
    bool graphics(int mode);
    bool escape();
    bool step();
};

bool decoder::graphics(int mode) {
    int width = mode == 0x28 ? 1 : mode == 0x27 ? 2 : 0;
    if (width == 0) return fail("unknown bit-image mode");
    int hres = width == 1 ? 360 : 180;
    if (page.hres != 0 && page.hres != hres) return fail("two bit-image modes on one page");
    page.hres = hres;
    int lo = byte(), hi = byte();
    if (lo < 0 || hi < 0) return fail("cut bit-image count");
    int cols = lo + 256 * hi;
    if (at + 3 * size_t(cols) > s.size()) return fail("cut bit-image data");
    for (int c = 0; c < cols; ++c, x += width) {
        for (int k = 0; k < 3; ++k) {
            int b = byte();
            for (int p = 0; p < 8; ++p) {
                if (!(b & (0x80 >> p))) continue;
                int l = line + 8 * k + p;
                if (l >= PAGELINES || x >= PAGECOLS) return fail("dot outside the page");
                page.dots[size_t(l)][size_t(x)] = 1;
            }
        }
    }
    return true;
}

bool decoder::escape() {
    int c = byte(), n;
    switch (c) {
    case 'x': return byte() >= 0 || fail("cut ESC x");
    case '@': spacing = 30; return true;
    case '3': n = byte(); spacing = n; return n >= 0 || fail("cut ESC 3");
    case 'J': n = byte(); line += n; return n >= 0 || fail("cut ESC J");
    case '\\': {
        int lo = byte(), hi = byte();
        if (lo < 0 || hi < 0) return fail("cut ESC \\");
        x += 2 * (lo + 256 * hi);
        return true;
    }
    case '*': return graphics(byte());
    default: return fail("unknown escape sequence");
    }
}

bool decoder::step() {
    int c = byte();
    inpage = true;
    switch (c) {
    case 0x1B: return escape();
    case 0x0D: x = 0; return true;
    case 0x0A: line += spacing; return true;
    case 0x0C:
        out.pages.push_back(page);
        page = necpage();
        line = x = 0;
        inpage = false;
        return true;
    default: return fail("unknown byte");
    }
}

}  // namespace

necstream necdecode(const std::string& bytes) {
    decoder d(bytes);
    while (d.at < bytes.size())
        if (!d.step()) return d.out;
    if (d.inpage) d.fail("stream ends inside a page");
    return d.out;
}

necpage expectpage(const bitmaprows& rows, bool hires) {
    necpage p;
    p.hres = hires ? 360 : 180;
    for (int line = 0; line < PAGELINES; ++line) {
        const std::vector<uint32_t>& row = rows[size_t(PAGELINES - 1 - line)];
        auto pix = [&](int col) { return (row[size_t(col / 32)] >> (31 - col % 32)) & 1u; };
        std::vector<uint8_t>& out = p.dots[size_t(line)];
        for (int col = 0; col < PAGECOLS; ++col) {
            if (hires)
                out[size_t(col)] = pix(col) && !(col > 0 && out[size_t(col - 1)]);
            else if (col % 2 == 0)
                out[size_t(col)] = pix(col) || pix(col + 1);
        }
    }
    bool any = false;
    for (auto& l : p.dots)
        for (uint8_t d : l) any = any || d;
    if (!any) p.hres = 0;
    return p;
}

std::string diffpages(const necpage& want, const necpage& got) {
    for (int l = 0; l < PAGELINES; ++l) {
        for (int c = 0; c < PAGECOLS; ++c) {
            if (want.dots[size_t(l)][size_t(c)] == got.dots[size_t(l)][size_t(c)]) continue;
            std::string msg = "first difference at line " + std::to_string(l) + " column " +
                              std::to_string(c) + " (want " +
                              std::to_string(want.dots[size_t(l)][size_t(c)]) + ")\n";
            for (int dl = -3; dl <= 3; ++dl) {
                int ll = l + dl;
                if (ll < 0 || ll >= PAGELINES) continue;
                std::string a, b;
                for (int cc = c - 20; cc <= c + 20; ++cc) {
                    bool in = cc >= 0 && cc < PAGECOLS;
                    a += in ? (want.dots[size_t(ll)][size_t(cc)] ? '#' : '.') : ' ';
                    b += in ? (got.dots[size_t(ll)][size_t(cc)] ? '#' : '.') : ' ';
                }
                msg += a + "   " + b + "\n";
            }
            return msg;
        }
    }
    return "";
}
