/*
 * Builds a document with LaTeX in a temporary folder, prints it with one of the drivers and
 * decodes the printer stream into dots, then renders the same document through dvips and
 * Ghostscript so that the two can be matched. makelatex comes first, since printwith and viadvips
 * work in the folder it returns, on files named after the document. viadvips takes the cols and
 * lines printwith reported, so both pages index alike: line times cols plus column, one byte a
 * dot. A failed tool or a broken stream throws, while the driver's own exit status is left in the
 * result for the test to judge.
 */
#include "tests/graphics/gfxfix.h"

#include <cstdlib>
#include <stdexcept>

#include "tools/preview/pagesource.h"
#include "tools/preview/printers.h"

// Tests take rows by index ([1] in the hostile tests, [2] as the base of the 180-dpi draft case),
// so the order matters. Lines are eleven inches at the vertical dpi: 11 x 216 = 2376. The first
// row's fonts are at 167 dpi because dvips scales its 180 by 926/1000, which gives 166.68.
const std::vector<gfxprinter> gfxprinters = {
    {"tos", "tshdrv", {}, 180, 180, "180x180", 1280, 1980, 167, {"-D", "180", "-x", "926"}},
    {"eps", "epsdrv", {}, 240, 216, "240x216", 1920, 2376, 240, {"-X", "240", "-Y", "216"}},
    {"nec", "necdrv", {}, 360, 180, "360x180", 2880, 1980, 360, {"-X", "360", "-Y", "180"}},
};

namespace {

// Inside single quotes the shell expands nothing; s must hold no single quote itself.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The fonts of the test data under the names dvips asks kpathsea for
// (cmr10.240pk), in a folder of the document's own.
std::string pkfolder(const std::string& dir, int dpi) {
    std::string pk = dir + "/pk" + std::to_string(dpi);
    std::string fonts = testdata("fonts/" + std::to_string(dpi));
    // mkdir -p and ln -sf let the folder be filled again when the same document goes through dvips
    // twice.
    std::string cmd = "mkdir -p " + quoted(pk) + " && for f in " + quoted(fonts) +
                      "/*.pk; do b=$(basename \"$f\" .pk); ln -sf \"$f\" " + quoted(pk) + "/\"$b." +
                      std::to_string(dpi) + "pk\"; done";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot link the fonts");
    return pk;
}

// A PBM file (P4) as one byte per dot.
std::vector<uint8_t> readpbm(const std::string& path, int& w, int& h) {
    std::string s = readfile(path);
    size_t at = 2;
    int vals[2] = {0, 0};
    for (int& v : vals) {
        // Blanks and # comments may stand before either number; a comment is skipped up to its
        // newline, which the ++at then passes.
        while (at < s.size() && (isspace((unsigned char)s[at]) || s[at] == '#')) {
            if (s[at] == '#') at = s.find('\n', at);
            ++at;
        }
        while (at < s.size() && isdigit((unsigned char)s[at])) v = v * 10 + (s[at++] - '0');
    }
    // Exactly one byte parts the height from the dots. Skipping blanks in a loop here would eat
    // dot bytes that happen to look like blanks.
    ++at;
    w = vals[0];
    h = vals[1];
    // Rows are padded to whole bytes: 10 dots take (10 + 7) / 8 = 2.
    size_t rowbytes = (size_t)(w + 7) / 8;
    if (s.compare(0, 2, "P4") != 0 || s.size() < at + rowbytes * (size_t)h)
        throw std::runtime_error("not a whole PBM file: " + path);
    std::vector<uint8_t> dots((size_t)w * (size_t)h);
    // The leftmost dot is the high bit: x = 10 is in byte 1 of its row, shifted down by 7 - 2 = 5.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dots[(size_t)y * (size_t)w + (size_t)x] =
                (uint8_t)(((unsigned char)s[at + (size_t)y * rowbytes + (size_t)x / 8] >>
                           (7 - x % 8)) &
                          1);
    return dots;
}

}   // namespace

std::string makelatex(const std::string& name, const std::string& source,
                      const std::vector<std::pair<std::string, std::string>>& files) {
    std::string dir = tempdir();
    writefile(dir + "/" + name + ".ltx", source);
    for (const auto& f : files) writefile(dir + "/" + f.first, f.second);
    // The two switches make LaTeX stop at an error instead of waiting for an answer. The name goes
    // to the shell unquoted, so it must be a plain word.
    std::string cmd = "cd " + quoted(dir) + " && latex -interaction=nonstopmode -halt-on-error " +
                      name + ".ltx > latex.out 2>&1";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("latex failed on " + name + ":\n" + readfile(dir + "/latex.out"));
    return dir;
}

printed printwith(const gfxprinter& p, const std::string& dir, const std::string& name,
                  const std::vector<std::string>& more,
                  const std::map<std::string, std::string>& env) {
    runopts o;
    o.args = p.switches;
    o.args.insert(o.args.begin(), "-q");
    o.args.push_back("-eDOTS=all");
    o.args.insert(o.args.end(), more.begin(), more.end());
    o.args.push_back(name);
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["NECPRINTER"] = dir + "/" + name + ".prn";
    o.env["EPSBMAP"] = dir + "/BMAP.TMP";
    // The caller's settings go in last and so win over those above; a test can replace PATH this
    // way.
    for (const auto& e : env) o.env[e.first] = e.second;
    printed r;
    r.run = runprog(p.prog, o);
    // The suffix goes by program, not by printer name: a copy of the nec row renamed nec180 still
    // writes the .prn file that NECPRINTER names above, while findprinter gets the new name.
    std::string ext = p.prog == std::string("necdrv") ? "prn" : p.name;
    std::string stream = readfile(dir + "/" + name + "." + ext);
    pagesource src(*findprinter(p.name), stream);
    dotpage pg;
    // Each page as long as the sheet, whatever its last dot line.
    while (src.next(pg)) {
        r.cols = pg.cols;
        r.lines = p.lines;
        // Lines missing at the foot become blank and lines past the sheet are cut; the width stays
        // the same, so the dots kept do not move.
        pg.dots.resize((size_t)pg.cols * (size_t)p.lines, 0);
        r.pages.push_back(pg.dots);
    }
    // The loop's end alone does not tell a finished stream from a broken one.
    if (!src.error().empty()) throw std::runtime_error("stream: " + src.error());
    return r;
}

std::vector<std::vector<uint8_t>> viadvips(const gfxprinter& p, const std::string& dir,
                                           const std::string& name, int cols, int lines) {
    std::string cmd =
        "cd " + quoted(dir) + " && PKFONTS=" + quoted(pkfolder(dir, p.fontdpi)) + " dvips -q";
    for (const std::string& a : p.dvips) cmd += " " + a;
    cmd += " -o ref.ps " + name + ".dvi > dvips.out 2>&1 && gs -q -dSAFER -dBATCH -dNOPAUSE " +
           "-sDEVICE=pbmraw -r" + std::string(p.gsres) + " -g" + std::to_string(p.cols) + "x" +
           std::to_string(p.lines) + " -sOutputFile=ref-%d.pbm ref.ps > gs.out 2>&1";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("dvips | gs failed: " + readfile(dir + "/dvips.out"));
    std::vector<std::vector<uint8_t>> pages;
    // Ghostscript numbers its files from 1, so the first number without a file ends the pages.
    for (int n = 1; fileexists(dir + "/ref-" + std::to_string(n) + ".pbm"); ++n) {
        int w = 0, h = 0;
        std::vector<uint8_t> ref = readpbm(dir + "/ref-" + std::to_string(n) + ".pbm", w, h);
        std::vector<uint8_t> page((size_t)cols * (size_t)lines, 0);
        for (int l = 0; l < lines && l + 1 < h; ++l)
            for (int c = 0; c < cols && c < w; ++c)
                page[(size_t)l * (size_t)cols + (size_t)c] =
                    ref[(size_t)(l + 1) * (size_t)w + (size_t)c];
        pages.push_back(std::move(page));
    }
    return pages;
}

namespace {

// Looks at the dot and its eight neighbours. The bounds are tested on column and line, not on the
// index: column -1 would otherwise read the last dot of the line above.
bool near(const std::vector<uint8_t>& d, int cols, int lines, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int c = x + dx, l = y + dy;
            if (c >= 0 && c < cols && l >= 0 && l < lines &&
                d[(size_t)l * (size_t)cols + (size_t)c])
                return true;
        }
    return false;
}

}   // namespace

// Dots are not paired off one to one: a rule three dots thick against its middle row alone has no
// lone dots, though the counts are 3 to 1. That is why callers compare the totals as well. Both
// pages must hold cols x lines dots.
dotmatch matchdots(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs, int cols,
                   int lines) {
    dotmatch m;
    // A dot of one page, counted, and counted alone when the other has none
    // within a dot of it; the first dot alone is the one messages name.
    auto tally = [&](const std::vector<uint8_t>& page, const std::vector<uint8_t>& other,
                     const char* whose, long& dots, long& alone, int c, int l) {
        if (!page[(size_t)l * (size_t)cols + (size_t)c]) return;
        ++dots;
        if (near(other, cols, lines, c, l)) return;
        if (m.where.empty())
            m.where = std::string(whose) + " alone at column " + std::to_string(c) + ", line " +
                      std::to_string(l);
        ++alone;
    };
    for (int l = 0; l < lines; ++l)
        for (int c = 0; c < cols; ++c) {
            tally(ours, theirs, "ours", m.ours, m.oursalone, c, l);
            tally(theirs, ours, "dvips's", m.theirs, m.theirsalone, c, l);
        }
    return m;
}

// Adds up the bytes, which works because a dot is 1 and a blank 0. Nothing is clipped, so the box
// must lie within the page; an empty box gives 0.
long dotsin(const std::vector<uint8_t>& page, int cols, int x0, int y0, int x1, int y1) {
    long n = 0;
    for (int l = y0; l < y1; ++l)
        for (int c = x0; c < x1; ++c) n += page[(size_t)l * (size_t)cols + (size_t)c];
    return n;
}
