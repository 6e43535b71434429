// tshdrv as a user runs it: documents made by TeX printed into .tos files,
// read back with the stream decoder and checked against dvitype's account
// of the same DVI file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/runprog.h"
#include "tests/toshiba/tosdecode.h"

namespace {

const std::string PAGESTART = "\033\032I\033G\033L07";
constexpr int PAGEROWS = 1620;
constexpr int ORIGIN = 180;   // the default 1-inch offsets at 180 dpi
// TeX's num/den at magnification 1000, rendered at 166.6 pixels per inch.
const double CONV = 25400000.0 / 473628672.0 * 166.6 / 254000.0;

int countof(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Copies a document made by TeX into a fresh directory, where the output
// and log files land beside it.
std::string stagedoc(const std::string& base)
{
    std::string dir = tempdir();
    writefile(dir + "/" + base + ".dvi", readfile(testdata("docs/" + base + ".dvi")));
    return dir;
}

runresult tshdrv(const std::string& dir, std::vector<std::string> args)
{
    runopts o;
    o.args = std::move(args);
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    return runprog("tshdrv", o);
}

std::string shellout(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[4096];
    for (size_t k; (k = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, k);
    pclose(p);
    return out;
}

// A rule of a DVI page as dvitype reports it: the pixel position of its
// reference point (relative to the DVI origin), its size in DVI units and
// the size in pixels that dvitype gives it.
struct dvirule {
    int page, hh, vv;
    long a, b;
    int hpx, wpx;
};

long numafter(const std::string& line, const std::string& key, size_t from = 0)
{
    size_t at = line.find(key, from);
    return at == std::string::npos ? 0 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

std::vector<dvirule> dvityperules(const std::string& dvi)
{
    std::string typ = shellout("dvitype -output-level=4 -dpi=166.6 '" + dvi + "'");
    std::vector<dvirule> rules;
    int page = -1, hh = 0, vv = 0;
    size_t start = 0;
    while (start < typ.size()) {
        size_t end = typ.find('\n', start);
        if (end == std::string::npos)
            end = typ.size();
        std::string line = typ.substr(start, end - start);
        start = end + 1;
        if (line.find("beginning of page") != std::string::npos) {
            page++;
            hh = vv = 0;
        }
        if (line.find("level ") == 0) {
            hh = int(numafter(line, ",hh="));
            vv = int(numafter(line, ",vv="));
        }
        if (line.find("hh:=") != std::string::npos)
            hh = int(numafter(line, "hh:="));
        if (line.find("vv:=") != std::string::npos)
            vv = int(numafter(line, "vv:="));
        if (line.find("setrule height ") != std::string::npos || line.find("putrule height ") != std::string::npos) {
            dvirule d{page, hh, vv, numafter(line, "height "), numafter(line, "width "), 0, 0};
            size_t paren = line.find('(');
            if (paren != std::string::npos) {
                d.hpx = int(numafter(line, "(", paren));
                d.wpx = int(numafter(line, "x", paren));
            }
            rules.push_back(d);
        }
    }
    return rules;
}

// The pixel size of a rule dimension: rounded up, so a positive rule is at
// least one pixel.
int rulepixels(long d)
{
    double p = double(d) * CONV;
    double t = std::trunc(p);
    return int(p > t ? t + 1 : t);
}

struct rect {
    int x, top, w, h;   // columns x to x + w - 1, dot lines top to top + h - 1
};

// Every dot of the rectangle inside the page is ink in the printed page:
// printed itself, or cleared by the adjacent-dot filter after a printed
// dot just left of it.
bool covered(const tospage& pg, const rect& r)
{
    for (int l = std::max(r.top, 0); l < std::min(r.top + r.h, PAGEROWS); l++)
        for (int c = std::max(r.x, 0); c < std::min(r.x + r.w, TOSCOLS); c++)
            if (!pg.dot(c, l) && !pg.dot(c - 1, l))
                return false;
    return true;
}

bool onpage(const rect& r)
{
    return r.x < TOSCOLS && r.x + r.w > 0 && r.top < PAGEROWS && r.top + r.h > 0;
}

// Where tshdrv put each rule of one page. A rule may sit anywhere within 4
// pixels of dvitype's position that the printed page covers; where several
// placements are covered (rules cut by an edge, rules touching others) the
// one that makes the page's dots come out right is kept.
struct placer {
    const tospage& pg;
    std::vector<rect> at;                  // current placement of each rule
    std::vector<std::vector<rect>> cands;  // covered placements, nearest first
    std::vector<uint16_t> cover;           // rules over each dot of the page

    explicit placer(const tospage& p) : pg(p), cover(size_t(PAGEROWS) * TOSCOLS, 0) {}

    void paint(const rect& r, int d)
    {
        for (int l = std::max(r.top, 0); l < std::min(r.top + r.h, PAGEROWS); l++)
            for (int c = std::max(r.x, 0); c < std::min(r.x + r.w, TOSCOLS); c++)
                cover[size_t(l) * TOSCOLS + size_t(c)] = uint16_t(cover[size_t(l) * TOSCOLS + size_t(c)] + d);
    }

    // False when no placement within 4 pixels is covered.
    bool addrule(rect r)
    {
        std::vector<rect> found;
        for (int dist = 0; dist <= 8; dist++)
            for (int dy = -4; dy <= 4; dy++)
                for (int dx = -4; dx <= 4; dx++) {
                    rect t{r.x + dx, r.top + dy, r.w, r.h};
                    if (std::abs(dx) + std::abs(dy) == dist && (!onpage(r) || covered(pg, t)))
                        found.push_back(t);
                }
        if (!onpage(r))
            found.assign(1, r);
        if (found.empty())
            return false;
        at.push_back(found[0]);
        cands.push_back(found);
        paint(found[0], 1);
        return true;
    }

    // Dots that differ between the page and the rules as placed, in a window.
    long mismatch(int l0, int l1, int c0, int c1) const
    {
        long n = 0;
        for (int l = std::max(l0, 0); l <= std::min(l1, PAGEROWS - 1); l++) {
            bool prev = false;
            for (int c = 0; c <= std::min(c1, TOSCOLS - 1); c++) {
                bool dot = cover[size_t(l) * TOSCOLS + size_t(c)] > 0 && !prev;
                prev = dot;
                if (c >= c0 && dot != pg.dot(c, l))
                    n++;
            }
        }
        return n;
    }

    void settle()
    {
        for (int pass = 0; pass < 4 && mismatch(0, PAGEROWS, 0, TOSCOLS) > 0; pass++)
            for (size_t k = 0; k < at.size(); k++) {
                if (cands[k].size() < 2)
                    continue;
                const rect& r = cands[k][0];
                int l0 = r.top - 10, l1 = r.top + r.h + 10, c0 = r.x - 10, c1 = r.x + r.w + 10;
                paint(at[k], -1);
                long best = -1;
                for (const rect& t : cands[k]) {
                    paint(t, 1);
                    long m = mismatch(l0, l1, c0, c1);
                    paint(t, -1);
                    if (best < 0 || m < best) {
                        best = m;
                        at[k] = t;
                    }
                }
                paint(at[k], 1);
            }
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> out(PAGEROWS, std::string(TOSCOLS, '.'));
        for (int l = 0; l < PAGEROWS; l++)
            for (int c = 0; c < TOSCOLS; c++)
                if (cover[size_t(l) * TOSCOLS + size_t(c)] > 0)
                    out[l][c] = '#';
        return out;
    }
};

TEST(TshPrinted, RulesLandWhereDvitypePutsThem)
{
    std::string dir = stagedoc("tsh_rules");
    std::vector<dvirule> rules = dvityperules(dir + "/tsh_rules.dvi");
    ASSERT_GT(rules.size(), 30u) << "dvitype gave no rules; is it installed?";
    runresult res = tshdrv(dir, {"tsh_rules.dvi"});
    ASSERT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.err.find("():"), std::string::npos) << res.err;
    tosdoc doc = tosdecode(readfile(dir + "/tsh_rules.tos"));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 5u);

    std::vector<placer> pages;
    for (const tospage& pg : doc.pages)
        pages.emplace_back(pg);
    for (const dvirule& d : rules) {
        if (d.a <= 0 || d.b <= 0)
            continue;
        ASSERT_LT(size_t(d.page), doc.pages.size());
        int w = rulepixels(d.b), h = rulepixels(d.a);
        EXPECT_EQ(w, d.wpx) << "rule width " << d.b;
        EXPECT_EQ(h, d.hpx) << "rule height " << d.a;
        // The rule grows up from its reference point: its lowest dot line
        // is the one just above vv.
        rect r{d.hh + ORIGIN, d.vv + ORIGIN - h, w, h};
        EXPECT_TRUE(pages[d.page].addrule(r)) << "page " << d.page + 1 << ": no " << w << "x" << h
                                              << " rule within 4 pixels of column " << r.x << ", line " << r.top;
    }
    for (size_t p = 0; p < pages.size(); p++) {
        pages[p].settle();
        EXPECT_EQ(dotdiff(printeddots(pages[p].lines()), doc.pages[p].lines), "") << "page " << p + 1;
    }
}

// Which of tsh_pages' ten pages a printed page is, from its marker rule.
int pageno(const tospage& pg)
{
    for (int l = 0; l < int(pg.lines.size()); l++) {
        size_t c = pg.lines[l].find('#');
        if (c != std::string::npos)
            return int(std::lround((double(c) - ORIGIN) / (0.5 * 166.6))) + 1;
    }
    return 0;
}

TEST(TshPrinted, SelectedPagesInTheirOrder)
{
    struct { std::vector<std::string> args; std::vector<int> pages; } cases[] = {
        {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{"-b"}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {{"-o2:3", "-o3:5"}, {2, 3, 4, 5}},
        {{"-o5", "-o2"}, {2, 5}},
        {{"-o-2:-1"}, {9, 10}},
        {{"-o1:10:3"}, {1, 4, 7, 10}},
        {{"-o1:10:3", "-b"}, {10, 7, 4, 1}},
        {{"-o0"}, {}},
        {{"-r", "-o3", "-o8"}, {3, 8}},
    };
    for (auto& c : cases) {
        std::string dir = stagedoc("tsh_pages");
        std::vector<std::string> args = c.args;
        args.push_back("tsh_pages");
        runresult res = tshdrv(dir, args);
        std::string label = "with";
        for (auto& a : c.args)
            label += " " + a;
        ASSERT_EQ(res.status, 0) << label << "\n" << res.err;
        std::string tos = readfile(dir + "/tsh_pages.tos");
        EXPECT_EQ(countof(tos, PAGESTART), int(c.pages.size())) << label;
        tosdoc doc = tosdecode(tos);
        ASSERT_EQ(doc.error, "") << label;
        std::vector<int> got;
        std::string shown;
        for (auto& pg : doc.pages)
            got.push_back(pageno(pg));
        EXPECT_EQ(got, c.pages) << label;
        // The progress line names the same pages, with their TeX counters.
        for (int k : c.pages)
            shown += "[" + std::to_string(k) + "{" + std::to_string(k) + "}] ";
        EXPECT_NE(res.err.find(shown + " [OK]"), std::string::npos) << label << "\n" << res.err;
    }
}

TEST(TshPrinted, FullDiskStopsAfterThePage)
{
    std::string dir = stagedoc("tsh_pages");
    ASSERT_EQ(symlink("/dev/full", (dir + "/tsh_pages.tos").c_str()), 0);
    runresult res = tshdrv(dir, {"tsh_pages.dvi"});
    EXPECT_EQ(res.status, 1);
    EXPECT_NE(res.err.find("prtbmap(): Output error -- disk storage probably full"), std::string::npos) << res.err;
    // It stops at the first page: no second page is begun.
    EXPECT_EQ(res.err.find("[2{2}"), std::string::npos) << res.err;
}

} // namespace
