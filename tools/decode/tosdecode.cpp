// Decoder of the Toshiba P-1351 stream as tshdrv writes it:
//   page      ESC SUB "I" ESC "G" ESC "L" "07"  band*  page end
//   band      (ESC ";" dddd  4 x dddd bytes 0x40-0x7F | ESC "H" m1 m2 m3 | CR)*  LF
//   page end  ESC "4" FF ESC SUB "I" LF ESC "2" ESC "(" "09,17,...,F3."
// Byte g of a column carries band rows 6g (0x20) to 6g + 5 (0x01).
#include "tools/decode/tosdecode.h"

#include <algorithm>
#include <cstdio>

namespace {

// An octal escape ends after three digits, so "\0334" further down is ESC followed by the
// character 4.
const std::string pagestart = "\033\032I\033G\033L07";
const std::string pageend = std::string("\0334\f\033\032I\n") +
                            "\0332\033(09,17,25,33,41,49,57,65,73,81,89,97,A5,B3,C1,C9,D7,E5,F3.";

// Where the reading stands; a stream that ends early says so.
struct reader {
    bytewindow& s;
    size_t& at;
    std::string& error;
    bool strike;
    headpass pass;   // the band being read is one pass of the head

    bool more() const { return s.has(at + 1); }
    int peek(size_t ahead = 0) const { return s.byte(at + ahead); }
    bool fail(const std::string& what) {
        if (error.empty()) error = "offset " + std::to_string(at) + ": " + what;
        return false;
    }
    bool cut(size_t need, const char* what) {
        return s.has(at + need) || fail(std::string("stream truncated in ") + what);
    }
    // A fixed string of commands; a wrong byte is reported where it stands.
    bool literal(const std::string& text, const char* what) {
        size_t k = 0;
        while (k < text.size() && s.byte(at + k) == (unsigned char)text[k]) k++;
        if (k < text.size()) {
            at += k;
            return fail(std::string(s.has(at + 1) ? "expected " : "stream truncated in ") + what);
        }
        at += k;
        return true;
    }
};

// Pin pin fires at column col: a dot the printer drops is counted, and
// left off the page when only struck dots are wanted.
void strike(reader& rd, tospage& pg, int pin, int col, int top) {
    bool struck = rd.pass.strike(pin, col, headmode::tos_graphics);
    pg.count.unstruck += !struck;
    int row = top + pin;
    if (struck || !rd.strike) pg.lines[size_t(row)][size_t(col)] = '#';
}

bool graphics(reader& rd, tospage& pg, int& col) {
    if (!rd.cut(6, "a graphics count")) return false;
    int n = 0;
    for (int k = 2; k < 6; k++) {
        int d = rd.peek(k);
        if (d < '0' || d > '9') return rd.fail("graphics count is not four digits");
        n = 10 * n + (d - '0');
    }
    if (n == 0 || col + n > TOSCOLS)
        return rd.fail("graphics count " + std::to_string(n) + " at column " + std::to_string(col));
    rd.at += 6;
    rd.pass.graphics = true;
    int top = 24 * pg.bands;
    for (int c = col; c < col + n; c++) {
        for (int g = 0; g < 4; g++) {
            int b = rd.peek();
            if (b < 0) return rd.fail("stream truncated in graphics data");
            if (b < 0x40 || b > 0x7F) return rd.fail("graphics byte out of 0x40-0x7F");
            for (int k = 0; k < 6 && b != 0x40; k++)
                if (b & (0x20 >> k)) strike(rd, pg, 6 * g + k, c, top);
            rd.at++;
        }
    }
    col += n;
    return true;
}

// Moves col without touching the lines, which band() has already filled with '.'.
bool skip(reader& rd, int& col) {
    if (!rd.cut(5, "a blank skip")) return false;
    int m1 = rd.peek(2), m2 = rd.peek(3), m3 = rd.peek(4);
    // m1 has no upper limit here; the column check below bounds it. m2 and m3 carry four bits
    // each.
    if (m1 < 0x40 || m2 < 0x40 || m2 > 0x4F || m3 < 0x40 || m3 > 0x4F)
        return rd.fail("blank skip count bytes out of range");
    // The bytes 0x41 0x42 0x43 give 256 + 32 + 3 = 291 columns.
    int m = 256 * (m1 - 0x40) + 16 * (m2 - 0x40) + (m3 - 0x40);
    if (m == 0 || col + m > TOSCOLS)
        return rd.fail("blank skip of " + std::to_string(m) + " at column " + std::to_string(col));
    rd.at += 5;
    col += m;
    return true;
}

bool band(reader& rd, tospage& pg) {
    if (pg.bands == TOSBANDS)
        return rd.fail("more than " + std::to_string(TOSBANDS) + " print lines on a page");
    pg.lines.resize(pg.lines.size() + 24, std::string(TOSCOLS, '.'));
    int col = 0;
    while (rd.peek() != '\n') {
        if (!rd.more()) return rd.fail("stream truncated in a band");
        if (rd.peek() == '\r') {   // the head back for another pass on the same line
            col = 0;
            pg.count.endpass(rd.pass);
            rd.at++;
            continue;
        }
        if (rd.peek() != 0x1B) return rd.fail("expected ESC or LF in a band");
        if (!rd.cut(2, "a band")) return false;
        bool ok = rd.peek(1) == ';'   ? graphics(rd, pg, col)
                  : rd.peek(1) == 'H' ? skip(rd, col)
                                      : rd.fail("unknown command in a band");
        if (!ok) return false;
    }
    rd.at++;
    pg.bands++;
    pg.count.advances++;
    pg.count.endpass(rd.pass);
    return true;
}

bool page(reader& rd, tospage& pg) {
    pg.begin = rd.at;
    if (!rd.literal(pagestart, "page start")) return false;
    // ESC 4 can't be mistaken for a band, since a band's commands are only ESC ; and ESC H. The
    // two bytes are only looked at here; literal() consumes them as part of pageend.
    while (!(rd.peek() == 0x1B && rd.peek(1) == '4')) {
        if (!rd.more()) return rd.fail("stream truncated: expected page end");
        if (!band(rd, pg)) return false;
    }
    if (pg.bands == 0) return rd.fail("page without a band");
    if (!rd.literal(pageend, "page end")) return false;
    pg.end = rd.at;
    return true;
}

}   // namespace

bool tospage::dot(int col, int line) const {
    if (line < 0 || line >= int(lines.size()) || col < 0 || col >= TOSCOLS) return false;
    return lines[line][col] == '#';
}

bool tosreader::next(tospage& pg) {
    pg = tospage();
    s.drop(at);   // the pages before this one are decoded
    if (!error.empty() || !s.has(at + 1)) return false;
    reader rd{s, at, error, strike, {}};
    return page(rd, pg);
}

// Pages before a damaged one are kept, the damaged one is not. Moving pg out is fine because
// next() assigns it afresh.
tosdoc tosdecode(const std::string& stream) {
    tosdoc doc;
    tosreader rd(stream);
    tospage pg;
    while (rd.next(pg)) doc.pages.push_back(std::move(pg));
    doc.error = rd.error;
    return doc;
}

// Works left to right in place, so each dot is compared with its neighbour as already filtered:
// "####" becomes "#.#.", not "#...".
std::vector<std::string> printeddots(std::vector<std::string> lines) {
    for (auto& l : lines)
        for (size_t c = 1; c < l.size(); c++)
            if (l[c - 1] == '#') l[c] = '.';
    return lines;
}

// Yields h rows of w characters for any position; places outside the picture come out as '.', so
// col and line may be negative.
std::string tosart(const std::vector<std::string>& lines, int col, int line, int w, int h) {
    std::string art;
    for (int i = line; i < line + h; i++) {
        for (int c = col; c < col + w; c++) {
            bool on = i >= 0 && i < int(lines.size()) && c >= 0 && c < int(lines[i].size()) &&
                      lines[i][c] == '#';
            art += on ? '#' : '.';
        }
        art += '\n';
    }
    return art;
}

std::string dotdiff(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    auto at = [](const std::vector<std::string>& p, size_t i, size_t c) {
        return i < p.size() && c < p[i].size() && p[i][c] == '#';
    };
    size_t nlines = std::max(want.size(), got.size());
    for (size_t i = 0; i < nlines; i++) {
        size_t ncols =
            std::max(i < want.size() ? want[i].size() : 0, i < got.size() ? got[i].size() : 0);
        for (size_t c = 0; c < ncols; c++) {
            bool a = at(want, i, c), b = at(got, i, c);
            if (a == b) continue;
            char head[96];
            std::snprintf(head, sizeof head, "line %zu column %zu: want %s, got %s\n", i, c,
                          a ? "a dot" : "no dot", b ? "a dot" : "no dot");
            int c0 = int(c) - 8, i0 = int(i) - 3;
            return head + std::string("want:\n") + tosart(want, c0, i0, 24, 7) + "got:\n" +
                   tosart(got, c0, i0, 24, 7);
        }
    }
    return "";
}
