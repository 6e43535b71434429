// Ghostscript is given the figure's bytes and never a file name: the file
// is found as dvips finds figures (beside the DVI file, then through
// kpathsea's figure path, TEXPICTS and TEXINPUTS), must be a regular file
// of at most 64 MiB, and a name in backticks (dvips runs it as a command)
// is refused.
#include "core/render/psfigure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/base/dvistate.h"
#include "core/base/msgfmt.h"
#include "core/base/textscan.h"
#include "core/fonts/kpsefont.h"

namespace {

constexpr long long FIGUREMAX = 64LL << 20;

const char* const attrnames[] = {"llx",   "lly",     "urx",     "ury",    "rwi",    "rhi",  "hsize",
                                 "vsize", "hoffset", "voffset", "hscale", "vscale", "angle"};

bool isattr(const std::string& k) {
    for (const char* a : attrnames)
        if (k == a) return true;
    return false;
}

bool isnumber(const std::string& v) {
    if (v.empty()) return false;
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    return end && *end == 0;
}

// name, or "name with blanks" in quotes; the rest is key=value words.
std::string takename(std::string_view& s) {
    std::string name;
    if (!s.empty() && s.front() == '"') {
        size_t e = s.find('"', 1);
        name = std::string(s.substr(1, e == std::string_view::npos ? e : e - 1));
        s.remove_prefix(e == std::string_view::npos ? s.size() : e + 1);
    } else if (!s.empty() && s.front() == '`') {
        // A command runs to its closing backtick, blanks and all.
        size_t e = s.find('`', 1);
        e = e == std::string_view::npos ? s.size() : e + 1;
        name = std::string(s.substr(0, e));
        s.remove_prefix(e);
    } else {
        size_t e = s.find(' ');
        name = std::string(s.substr(0, e));
        s.remove_prefix(e == std::string_view::npos ? s.size() : e);
    }
    return name;
}

std::string attributes(std::string_view s) {
    std::string out;
    for (const std::string& w : blankwords(s, " ")) {
        size_t eq = w.find('=');
        if (eq == std::string::npos) {
            if (w == "clip") out += "@clip ";
            continue;
        }
        std::string k = w.substr(0, eq), v = w.substr(eq + 1);
        if (isattr(k) && isnumber(v)) out.append(v).append(" @").append(k).append(" ");
    }
    return out;
}

std::string findfigure(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    // What stands beside the DVI file is taken even when it is no file,
    // so that the warning says what it is.
    std::string beside = dv.dvidir + name;
    struct stat st;
    if (stat(beside.c_str(), &st) == 0) return beside;
    return kpsesupport(name, true);
}

// A DOS EPS binary file holds its PostScript at an offset of its header:
// the bytes are cut down to it (to nothing when the header is damaged).
void postscriptpart(std::string& bytes) {
    if (bytes.size() < 12) return;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!(b[0] == 0xC5 && b[1] == 0xD0 && b[2] == 0xD3 && b[3] == 0xC6)) return;
    auto le32 = [b](int at) {
        return (size_t)b[at] | (size_t)b[at + 1] << 8 | (size_t)b[at + 2] << 16 |
               (size_t)b[at + 3] << 24;
    };
    size_t at = le32(4), len = le32(8);
    if (at > bytes.size() || len > bytes.size() - at)
        bytes.clear();
    else
        bytes = bytes.substr(at, len);
}

// The height the figure is placed at, for a figure only sized (as graphicx
// writes it): -1 for anything else, whose extent is left to Ghostscript.
double placedheight(std::string_view s) {
    double v[6] = {0, 0, 0, 0, 0, 0};
    bool has[6] = {false, false, false, false, false, false};
    // llx lly urx ury rwi rhi: the first six of the attributes' names.
    for (const std::string& w : blankwords(s, " ")) {
        if (w == "clip") continue;
        size_t eq = w.find('=');
        if (eq == std::string::npos) return -1;
        std::string k = w.substr(0, eq), val = w.substr(eq + 1);
        int n = -1;
        for (int m = 0; m < 6; ++m)
            if (k == attrnames[m]) n = m;
        if (n < 0 || !isnumber(val)) return -1;
        v[n] = std::strtod(val.c_str(), nullptr);
        has[n] = true;
    }
    double w = v[2] - v[0], h = v[3] - v[1];
    if (w <= 0 || h <= 0) return -1;
    if (has[5]) return v[5] / 10.0;
    if (has[4]) return v[4] / 10.0 / w * h;
    return h;
}

}   // namespace

psfig readfigure(std::string_view arg) {
    psfig f;
    f.name = takename(arg);
    f.attrs = attributes(arg);
    f.high = placedheight(arg);
    if (!f.name.empty() && f.name[0] == '`') {
        f.why = "is a command: refused, nothing is run";
        return f;
    }
    std::string path = findfigure(f.name);
    long long size = 0;
    if (path.empty()) {
        f.why = "not found";
        return f;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        f.why = errno == ENOENT ? "not found" : strfmt("cannot be read: %s", std::strerror(errno));
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.why = "is not a regular file";
        return f;
    }
    size = (long long)st.st_size;
    if (size > FIGUREMAX) {
        f.why = "is larger than 64 MiB";
        return f;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        f.why = strfmt("cannot be read: %s", std::strerror(errno));
        return f;
    }
    // Read at its size: a large figure takes its own size in memory, not
    // up to twice that as a string grown by doubling would.
    f.code.assign((size_t)size, '\0');
    in.read(&f.code[0], (std::streamsize)size);
    f.code.resize((size_t)in.gcount());
    postscriptpart(f.code);
    if (f.code.empty()) f.why = "holds no PostScript";
    return f;
}

double figureheight(std::string_view arg) {
    takename(arg);
    return placedheight(arg);
}

std::string figureps(const psfig& f) {
    std::string s;
    // With room for the placing before it, which then goes in front in place.
    s.reserve(f.code.size() + f.attrs.size() + f.name.size() + 128);
    s.append("@beginspecial ").append(f.attrs).append("@setspecial\n%%BeginDocument: ");
    s.append(f.name).append("\n").append(f.code).append("\n%%EndDocument\n@endspecial\n");
    return s;
}
