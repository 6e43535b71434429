// Decoder of the NEC P-2200 stream as necdrv sends it:
//   page   ESC @  ESC x 1  ESC 3 24  { ESC J n | CR | ESC \ nL nH | ESC * m nL nH data | LF }  FF
// A graphics column is three bytes, top pins first, bit 7 the top pin of
// each; mode 40 columns are 1/360 inch wide, mode 39 columns 1/180 inch.
// Anything else is reported with its offset.
#include "tools/decode/necdecode.h"

necpage::necpage() : dots(PAGELINES, std::vector<uint8_t>(PAGECOLS, 0)) {}

namespace {

// One page: the printer's head and paper position, from the top of form.
struct decoder {
    necreader& rd;
    necpage& page;
    size_t cmd = 0;   // where the command being read starts
    // line is in 1/180 inch and x in 1/360 inch in both modes; spacing 30 is an LF of 1/6 inch
    // until ESC 3 changes it.
    int line = 0, x = 0, spacing = 30;
    headpass pass;

    // Returns -1 at the end of the data and leaves at where it was; callers catch the -1 with
    // cut(), a case or a length test beforehand.
    int byte() {
        int b = rd.s.byte(rd.at);
        rd.at += b >= 0;
        return b;
    }
    // Keeps the first error only and gives the offset of the command's first byte, so a bad dot
    // deep in ESC * data is reported at its ESC.
    bool fail(const std::string& why) {
        if (rd.error.empty()) rd.error = "offset " + std::to_string(cmd) + ": " + why;
        return false;
    }
    bool cut(int b, const char* what) {
        return b >= 0 || fail(std::string("stream truncated in ") + what);
    }
    // The head goes back, or the paper moves: a new pass begins.
    void newpass() { page.count.endpass(pass); }
    bool advance(int n) {
        line += n;
        page.count.advances += n > 0;
        newpass();
        return line <= 2 * PAGELINES || fail("paper advance past the end of the page");
    }
    bool graphics(int mode);
    bool escape();
    bool step(bool& pageend);
};

bool decoder::graphics(int mode) {
    if (!cut(mode, "a bit-image mode")) return false;
    int width = mode == 0x28 ? 1 : mode == 0x27 ? 2 : 0;
    if (width == 0) return fail("unknown bit-image mode " + std::to_string(mode));
    int hres = width == 1 ? 360 : 180;
    if (rd.hres != 0 && rd.hres != hres)
        return fail("bit-image mode " + std::to_string(mode) + " (" + std::to_string(hres) +
                    " dpi) in a stream of " + std::to_string(rd.hres) + " dpi");
    if (page.hres != 0 && page.hres != hres) return fail("two bit-image modes on one page");
    page.hres = hres;
    int lo = byte(), hi = byte();
    if (!cut(lo, "a bit-image count") || !cut(hi, "a bit-image count")) return false;
    int cols = lo + 256 * hi;
    // The whole data block is checked here, so byte() in the loops below cannot return -1, whose
    // bits would all read as dots.
    if (!rd.s.has(rd.at + 3 * size_t(cols))) return fail("stream truncated in bit-image data");
    headmode hm = width == 1 ? headmode::nec_40 : headmode::nec_39;
    pass.graphics = pass.graphics || cols > 0;
    for (int c = 0; c < cols; ++c, x += width) {
        for (int k = 0; k < 3; ++k) {
            int b = byte();
            if (b == 0) continue;
            for (int p = 0; p < 8; ++p) {
                if (!(b & (0x80 >> p))) continue;
                // Byte k holds pins 8k to 8k + 7: 0x40 in the second byte is k = 1, p = 1, so pin
                // 9, nine lines below the top pin.
                int l = line + 8 * k + p;
                if (l >= PAGELINES || x >= PAGECOLS) return fail("dot outside the page");
                // The pass counts columns in the mode's own grid: in mode 39, x = 10 and x = 12
                // are the neighbours 5 and 6.
                bool struck = pass.strike(8 * k + p, x / width, hm);
                page.count.unstruck += !struck;
                if (struck || !rd.strike) page.dots[size_t(l)][size_t(x)] = 1;
            }
        }
    }
    return true;
}

bool decoder::escape() {
    int c = byte(), n;
    switch (c) {
    case -1: return cut(c, "an escape");
    case 'x': return cut(byte(), "ESC x");
    case '@': spacing = 30; return true;
    case '3':
        n = byte();
        spacing = n;
        return cut(n, "ESC 3");
    // The && matters: on a truncated stream n is -1 and must not reach advance().
    case 'J': n = byte(); return cut(n, "ESC J") && advance(n);
    case '\\': {
        int lo = byte(), hi = byte();
        if (!cut(lo, "ESC \\") || !cut(hi, "ESC \\")) return false;
        // The count is in 1/180 inch and x in 1/360, so 100 moves x by 200. The pass goes on,
        // since the head still travels right.
        x += 2 * (lo + 256 * hi);
        return x <= PAGECOLS || fail("head move past the right edge");
    }
    case '*': return graphics(byte());
    default: return fail("unknown escape sequence " + std::to_string(c));
    }
}

bool decoder::step(bool& pageend) {
    cmd = rd.at;
    int c = byte();
    switch (c) {
    case -1: return fail("stream truncated: page without its form feed");
    case 0x1B: return escape();
    case 0x0D:
        x = 0;
        newpass();
        return true;
    case 0x0A: return advance(spacing);
    case 0x0C:
        newpass();
        pageend = true;
        return true;
    default: return fail("unknown byte " + std::to_string(c));
    }
}

}   // namespace

bool necreader::next(necpage& pg) {
    // A caller that moved the last page away gets its dots back at full size here.
    pg = necpage();
    s.drop(at);   // the pages before this one are decoded
    if (!error.empty() || !s.has(at + 1)) return false;
    pg.begin = at;
    // The values go by field order, cmd, line, x, spacing, so a field added in between shifts
    // them.
    decoder d{*this, pg, 0, 0, 0, 30, {}};
    bool pageend = false;
    while (!pageend)
        if (!d.step(pageend)) return false;
    pg.end = at;
    return true;
}

necstream necdecode(const std::string& bytes) {
    necstream out;
    necreader rd(bytes);
    necpage pg;
    while (rd.next(pg)) out.pages.push_back(std::move(pg));
    out.error = rd.error;
    return out;
}

necpage expectpage(const bitmaprows& rows, bool hires) {
    necpage p;
    p.hres = hires ? 360 : 180;
    for (int line = 0; line < PAGELINES; ++line) {
        const std::vector<uint32_t>& row = rows[size_t(PAGELINES - 1 - line)];
        // Column 33 is in word 1, shifted right by 30.
        auto pix = [&](int col) { return (row[size_t(col / 32)] >> (31 - col % 32)) & 1u; };
        std::vector<uint8_t>& out = p.dots[size_t(line)];
        for (int col = 0; col < PAGECOLS; ++col) {
            // The test looks at the dot already put out, not at the pixel, so a run 1111 becomes
            // 1010 and not 1000.
            if (hires)
                out[size_t(col)] = pix(col) && !(col > 0 && out[size_t(col - 1)]);
            else if (col % 2 == 0)
                out[size_t(col)] = pix(col) || pix(col + 1);
        }
    }
    // A blank bitmap gets hres 0, like a page that had no graphics command.
    bool any = false;
    for (auto& l : p.dots)
        for (uint8_t d : l) any = any || d;
    if (!any) p.hres = 0;
    return p;
}

// Only the dots are compared; hres, counts and offsets may differ.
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
                // Columns off the page become spaces, so both pictures keep 41 characters and stay
                // side by side; lines off the page are left out.
                for (int cc = c - 20; cc <= c + 20; ++cc) {
                    bool in = cc >= 0 && cc < PAGECOLS;
                    a += in ? (want.dots[size_t(ll)][size_t(cc)] ? '#' : '.') : ' ';
                    b += in ? (got.dots[size_t(ll)][size_t(cc)] ? '#' : '.') : ' ';
                }
                msg.append(a).append("   ").append(b).append("\n");
            }
            return msg;
        }
    }
    return "";
}
