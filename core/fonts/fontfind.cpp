// Font file names: for a font wanted at magnification number M (5 x dots per
// inch x magnification), the candidate names of the formats FONTLIST names,
//   GF  "<dir><dpi>\<name>.gf"   PK "<dir><dpi>\<name>.pk"   PXL "<dir><M>\<name>.pxl"
// the walk through the neighbouring standard magnifications, and the font
// substitution file, whose lines read
//   old -> new                   at any magnification
//   old oldmag -> new newmag     only at oldmag ("." may stand for a space)
// with "%" starting a comment.
#include "core/fonts/fontfind.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/dvi/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/front/buildconst.h"
#include "core/front/fileopen.h"
#include "core/front/magfamily.h"
#include "core/front/messages.h"
#include "core/front/msgfmt.h"
#include "core/front/switches.h"

substate sb;

namespace {

// ---- candidate names ----

struct fmtname {
    int16_t rank;
    const char* ext;
    bool pxl;
};

void copyname(font_entry* f, const std::string& path) {
    // filename serves the messages; the open itself used the whole path.
    size_t n = std::min(path.size(), sizeof f->filename - 1);
    std::memcpy(f->filename, path.data(), n);
    f->filename[n] = '\0';
}

FILE* tryopen(const std::string& name) {
    FILE* fp = openfile(name, "rb");
    tracopen(fp, name, "rb");
    return fp;
}

// The first of the candidates that opens; its path goes to filename.
FILE* tryall(font_entry* f, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (FILE* fp = tryopen(name)) {
            copyname(f, name);
            return fp;
        }
    }
    return nullptr;
}

// One font at one index of the family: its own names, then a substitute.
FILE* tryindex(font_entry* f, const std::string& dir, int i, int n, int m0) {
    int mi = stdmagnum(i);
    if (FILE* fp = tryall(f, mkfntnam(dir, f->fontname, mi))) {
        if (n > 0)
            warnmsg(strfmt("Font file [%s [mag %d]] could not be opened.\r\n"
                           "---using nearest neighbor [%s [mag %d]] instead.",
                           f->fontname, m0, f->filename, mi));
        return fp;
    }
    std::string newname;
    int newmag = 0;
    if (!fontsub(f->fontname, mi, newname, newmag)) return nullptr;
    int m = newmag != 0 ? newmag : mi;
    FILE* fp = tryall(f, mkfntnam(dir, newname.c_str(), m));
    if (fp)
        warnmsg(strfmt("Substituting font file [%s [mag %d]] by [%s [mag %d]]",
                       f->fontname, m0, f->filename, m));
    return fp;
}

// ---- substitution lines ----

// A cursor over one substitution line that reads fields the way the
// scanf formats " %s %d -> %s %d" and " %s -> %s" do.
struct scan {
    const std::string& s;
    size_t p = 0;

    bool atend() { return p >= s.size(); }
    void blanks() {
        while (!atend() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    }
    bool word(std::string& out) {
        blanks();
        size_t b = p;
        while (!atend() && !std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        out.assign(s, b, p - b);
        return p > b;
    }
    // A decimal integer with an optional sign; values beyond int are held
    // at its bounds, so a wild number is simply one that matches nothing.
    bool number(int& out) {
        blanks();
        size_t q = p;
        bool neg = false;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) neg = s[q++] == '-';
        size_t b = q;
        int64_t v = 0;
        while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) {
            if (v <= INT_MAX) v = v * 10 + (s[q] - '0');
            ++q;
        }
        if (q == b) return false;
        p = q;
        if (neg) v = -v;
        out = static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
        return true;
    }
    bool arrow() {
        blanks();
        if (s.compare(p, 2, "->") != 0) return false;
        p += 2;
        return true;
    }
};

struct subline {
    enum kind { blank, bad, anymag, onemag } form;
    std::string oldname, newname;
    int oldmag = 0, newmag = 0;
};

// Everything from the first NUL, "%", CR or LF on is dropped, and every "."
// before it becomes a space.
std::string cutline(const std::string& raw) {
    size_t end = raw.find_first_of(std::string("\0%\r\n", 4));
    std::string line = raw.substr(0, end);
    std::replace(line.begin(), line.end(), '.', ' ');
    return line;
}

subline parseline(const std::string& line) {
    subline ln;
    scan a{line};
    if (a.word(ln.oldname) && a.number(ln.oldmag) && a.arrow() && a.word(ln.newname) &&
        a.number(ln.newmag)) {
        ln.form = subline::onemag;
        return ln;
    }
    scan b{line};
    ln.oldmag = ln.newmag = 0;
    ln.newname.clear();
    if (!b.word(ln.oldname)) {
        ln.form = subline::blank;
        return ln;
    }
    ln.form = b.arrow() && b.word(ln.newname) ? subline::anymag : subline::bad;
    return ln;
}

// One physical line of any length, without its line feed; false at the end.
// A line longer than any buffer is still one line: nothing of it is lost
// and the line numbers in messages stay those an editor shows.
bool readline(FILE* fp, std::string& line) {
    line.clear();
    int ch;
    while ((ch = std::getc(fp)) != EOF) {
        if (ch == '\n') return true;
        line.push_back(static_cast<char>(ch));
    }
    return !line.empty();
}

bool opensub() {
    std::string general = std::string(bc.subbase) + bc.subext;
    const std::string names[] = {sw.subname, general, sw.inputdir + general};
    for (const std::string& name : names) {
        if (name.empty()) continue;
        FILE* fp = openfile(name, "r");
        tracopen(fp, name, "r");
        if (fp) {
            sb.subfile = fp;
            sb.subpath = name;
            return true;
        }
    }
    sb.subon = false;
    return false;
}

}  // namespace

int fontdpi(int m) {
    // The nearest integer to m / 5, a quotient exactly on .5 going down.
    double q = (static_cast<double>(m) + 3.0) / 5.0;
    double t = static_cast<double>(static_cast<int64_t>(q));
    int dpi = static_cast<int>(static_cast<int64_t>(q));
    return t == q ? dpi - 1 : dpi;
}

std::vector<std::string> mkfntnam(const std::string& dir, const char* name, int m) {
    fmtname fmts[] = {{dv.gfpos, ".gf", false}, {dv.pkpos, ".pk", false},
                      {dv.pxlpos, ".pxl", true}};
    std::stable_sort(std::begin(fmts), std::end(fmts),
                     [](const fmtname& x, const fmtname& y) { return x.rank < y.rank; });
    std::string dpi = std::to_string(fontdpi(m));
    std::string mag = std::to_string(m);
    std::vector<std::string> names;
    for (const fmtname& fm : fmts) {
        if (fm.rank < 0) continue;
        names.push_back(dir + (fm.pxl ? mag : dpi) + "\\" + name + fm.ext);
    }
    return names;
}

bool fontsub(const char* name, int m, std::string& newname, int& newmag) {
    newname.clear();
    newmag = 0;
    if (!sb.subon) return false;
    if (!sb.subfile && !opensub()) return false;
    std::rewind(sb.subfile);
    std::string raw;
    for (int lineno = 1; readline(sb.subfile, raw); ++lineno) {
        std::string line = cutline(raw);
        subline ln = parseline(line);
        if (ln.form == subline::blank) continue;
        if (ln.form == subline::bad) {
            warnmsg(strfmt("fontsub():  Bad font substitution at line %d in file [%s]: [%s]",
                           lineno, sb.subpath.c_str(), line.c_str()));
            continue;
        }
        if (ln.form == subline::onemag && ln.oldmag != m) continue;
        if (casecmp(ln.oldname.c_str(), name) != 0) continue;
        newname = ln.newname;
        newmag = ln.newmag;
        return true;
    }
    return false;
}

FILE* fontwalk(font_entry* f) {
    std::string dir = f->arealen != 0 ? std::string() : sw.fontdir;
    stdmag(static_cast<uint32_t>(f->fontmag));
    int i0 = stdmagidx;
    int m0 = stdmagnum(i0);
    // Offsets 0, -1, +1, -2, +2, ...: the lower neighbour before the higher
    // one at the same distance; near an end of the family only one side is left.
    for (int n = 0; n < NSTDMAG; ++n) {
        int offs[2] = {-n, n};
        for (int j = n == 0 ? 1 : 0; j < 2; ++j) {
            int i = i0 + offs[j];
            if (i < 0 || i >= NSTDMAG) continue;
            if (FILE* fp = tryindex(f, dir, i, n, m0)) return fp;
        }
    }
    return nullptr;
}

void closesubfile() {
    if (sb.subfile) std::fclose(sb.subfile);
    sb.subfile = nullptr;
}
