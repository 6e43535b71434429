// Decoder of the Epson 9-pin stream as epsdrv writes it:
//   page     ESC 3 n  { ESC J n | ESC * 3 nL nH data | CR | LF }  ESC 2  FF
// A graphics byte is one column of eight pins 3/216 inch apart, bit 7 the
// top pin. Anything else is reported with its offset.
#include "tools/decode/epsdecode.h"

#include <algorithm>

namespace {

struct reader {
    bytewindow& s;
    size_t& at;
    std::string& error;
    bool strike;

    int peek(size_t ahead = 0) const { return s.byte(at + ahead); }
    bool fail(const std::string& what) {
        if (error.empty()) error = "offset " + std::to_string(at) + ": " + what;
        return false;
    }
    bool cut(size_t need, const char* what) {
        return s.has(at + need) || fail(std::string("stream truncated in ") + what);
    }
};

struct head {
    int y = 0;          // paper position of the top pin
    int col = 0;        // column of the print head
    int spacing = 36;   // LF advance, 1/216 inch (1/6 inch at power on)
    headpass pass;
};

// Pin pin fires at column col of the pass; a dot the printer drops is
// counted, and left off the page when only struck dots are wanted.
bool setdot(reader& rd, epspage& pg, head& hd, int pin, int col) {
    int line = hd.y + 3 * pin;
    if (line >= EPSLINES)
        return rd.fail("dot below the end of the page, line " + std::to_string(line));
    bool struck = hd.pass.strike(pin, col, headmode::eps_quad);
    pg.count.unstruck += !struck;
    if (!struck && rd.strike) return true;
    if ((int)pg.lines.size() <= line) pg.lines.resize(line + 1, std::string(EPSCOLS, '.'));
    pg.lines[line][col] = '#';
    return true;
}

// The head goes back, or the paper moves: a new pass begins.
void newpass(epspage& pg, head& hd) { pg.count.endpass(hd.pass); }

bool advance(reader& rd, epspage& pg, head& hd, int n) {
    if (hd.y + n > EPSLINES) return rd.fail("paper advance past the end of the page");
    hd.y += n;
    pg.advance += n;
    pg.count.advances += n > 0;
    newpass(pg, hd);
    return true;
}

bool graphics(reader& rd, epspage& pg, head& hd) {
    if (!rd.cut(3, "a bit-image mode")) return false;
    if (rd.peek(2) != 3) return rd.fail("bit-image mode " + std::to_string(rd.peek(2)) + ", not 3");
    if (!rd.cut(5, "a graphics count")) return false;
    int lo = rd.peek(3), hi = rd.peek(4);
    int n = lo + 256 * hi;
    if (n == 0 || hd.col + n > EPSCOLS)
        return rd.fail("graphics count " + std::to_string(n) + " at column " +
                       std::to_string(hd.col));
    if (!rd.s.has(rd.at + 5 + size_t(n))) return rd.fail("stream truncated in graphics data");
    rd.at += 5;
    hd.pass.graphics = true;
    for (int c = 0; c < n; c++, rd.at++) {
        int b = rd.peek();
        if (b == 0) continue;
        for (int pin = 0; pin < 8; pin++)
            if ((b & (0x80 >> pin)) && !setdot(rd, pg, hd, pin, hd.col + c)) return false;
    }
    hd.col += n;
    return true;
}

bool escape(reader& rd, epspage& pg, head& hd) {
    if (!rd.cut(2, "an escape")) return false;
    int c = rd.peek(1);
    if (c == '*') return graphics(rd, pg, hd);
    if (c == '3' || c == 'J') {
        if (!rd.cut(3, "a parameter")) return false;
        int n = rd.peek(2);
        if (c == '3')
            hd.spacing = n;
        else if (n == 0)
            return rd.fail("ESC J 0 moves nothing");
        else if (!advance(rd, pg, hd, n))
            return false;
        rd.at += 3;
        return true;
    }
    if (c == '2') {
        hd.spacing = 36;
        rd.at += 2;
        return true;
    }
    return rd.fail("unknown escape " + std::to_string(c));
}

}   // namespace

bool epspage::dot(int col, int line) const {
    return line >= 0 && line < (int)lines.size() && col >= 0 && col < EPSCOLS &&
           lines[line][col] == '#';
}

bool epsreader::next(epspage& pg) {
    pg = epspage();
    s.drop(at);   // the pages before this one are decoded
    if (!error.empty() || !s.has(at + 1)) return false;
    reader rd{s, at, error, strike};
    head hd;
    pg.begin = at;
    while (rd.error.empty()) {
        int b = rd.peek();
        if (b < 0) return rd.fail("stream truncated: page without its form feed");
        if (b == 0x1B)
            escape(rd, pg, hd);
        else if (b == '\r') {
            hd.col = 0;
            newpass(pg, hd);
            rd.at++;
        } else if (b == '\n') {
            if (!advance(rd, pg, hd, hd.spacing)) return false;
            rd.at++;
        } else if (b == '\f') {
            newpass(pg, hd);
            pg.end = ++rd.at;
            return true;
        } else
            rd.fail("stray byte " + std::to_string(b));
    }
    return false;
}

epsdoc epsdecode(const std::string& stream) {
    epsdoc doc;
    epsreader rd(stream);
    // One page serves for all: next() assigns it afresh after each move. A page broken off by an
    // error is not added.
    epspage pg;
    while (rd.next(pg)) doc.pages.push_back(std::move(pg));
    doc.error = rd.error;
    return doc;
}

// Places outside the picture come out as '.', so the excerpt has h rows of w characters wherever
// it lies.
std::string epsart(const std::vector<std::string>& lines, int col, int line, int w, int h) {
    std::string art;
    for (int y = line; y < line + h; y++) {
        for (int x = col; x < col + w; x++) {
            bool on = y >= 0 && y < (int)lines.size() && x >= 0 && x < (int)lines[y].size() &&
                      lines[y][x] == '#';
            art += on ? '#' : '.';
        }
        art += '\n';
    }
    return art;
}

// Rows present are indexed up to EPSCOLS without a check, so each must be that long, as setdot()
// makes them.
std::string epsdiff(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    size_t n = std::max(want.size(), got.size());
    for (size_t y = 0; y < n; y++) {
        for (int x = 0; x < EPSCOLS; x++) {
            bool a = y < want.size() && want[y][x] == '#';
            bool b = y < got.size() && got[y][x] == '#';
            if (a == b) continue;
            int c0 = std::max(0, x - 16), l0 = std::max(0, (int)y - 4);
            return "first difference at line " + std::to_string(y) + " column " +
                   std::to_string(x) + (a ? " (dot missing)" : " (dot extra)") + "\nwanted:\n" +
                   epsart(want, c0, l0, 40, 9) + "got:\n" + epsart(got, c0, l0, 40, 9);
        }
    }
    return "";
}
