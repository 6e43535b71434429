// tshdrv as a user runs it: documents made by TeX printed into .tos files,
// read back with the stream decoder and checked against dvitype's account
// of the same DVI file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/support/dvitypelisting.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"
#include "tools/decode/tosdecode.h"

namespace {

const std::string PAGESTART = "\033\032I\033G\033L07";
constexpr int PAGEROWS = 1980;   // 11 inches
constexpr int ORIGIN = 180;      // the default 1-inch offsets at 180 dpi
// TeX's num/den at magnification 1000, rendered at 166.6 pixels per inch.
const double CONV = 25400000.0 / 473628672.0 * 166.6 / 254000.0;

int countof(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Copies a document made by TeX into a fresh directory, where the output
// and log files land beside it.
std::string stagedoc(const std::string& base) {
    std::string dir = tempdir();
    writefile(dir + "/" + base + ".dvi", readfile(testdata("docs/" + base + ".dvi")));
    return dir;
}

runresult tshdrv(const std::string& dir, std::vector<std::string> args) {
    runopts o;
    o.args = std::move(args);
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    return runprog("tshdrv", o);
}

// A rule of a DVI page as dvitype reports it: the pixel position of its
// reference point (relative to the DVI origin), its size in DVI units and
// the size in pixels that dvitype gives it.
struct dvirule {
    int page, hh, vv;
    long a, b;
    int hpx, wpx;
};

std::vector<dvirule> dvityperules(const std::string& dvi) {
    std::string typ = shellout("dvitype -output-level=4 -dpi=166.6 '" + dvi + "'");
    std::vector<dvirule> rules;
    int page = -1, hh = 0, vv = 0;
    for (const std::string& line : listinglines(typ)) {
        if (line.find("beginning of page") != std::string::npos) {
            page++;
            hh = vv = 0;
        }
        if (line.find("level ") == 0) {
            hh = int(numafter(line, ",hh="));
            vv = int(numafter(line, ",vv="));
        }
        if (line.find("hh:=") != std::string::npos) hh = int(numafter(line, "hh:="));
        if (line.find("vv:=") != std::string::npos) vv = int(numafter(line, "vv:="));
        if (line.find("setrule height ") != std::string::npos ||
            line.find("putrule height ") != std::string::npos) {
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
int rulepixels(long d) {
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
bool covered(const tospage& pg, const rect& r) {
    for (int l = std::max(r.top, 0); l < std::min(r.top + r.h, PAGEROWS); l++)
        for (int c = std::max(r.x, 0); c < std::min(r.x + r.w, TOSCOLS); c++)
            if (!pg.dot(c, l) && !pg.dot(c - 1, l)) return false;
    return true;
}

bool onpage(const rect& r) {
    return r.x < TOSCOLS && r.x + r.w > 0 && r.top < PAGEROWS && r.top + r.h > 0;
}

// Where tshdrv put each rule of one page. A rule may sit anywhere within 4
// pixels of dvitype's position that the printed page covers; where several
// placements are covered (rules cut by an edge, rules touching others) the
// one that makes the page's dots come out right is kept.
struct placer {
    const tospage& pg;
    std::vector<rect> nominal;     // where dvitype puts each rule
    std::vector<rect> at;          // current placement of each rule
    std::vector<uint16_t> cover;   // rules over each dot of the page

    explicit placer(const tospage& p) : pg(p), cover(size_t(PAGEROWS) * TOSCOLS, 0) {}

    void paint(const rect& r, int d) {
        for (int l = std::max(r.top, 0); l < std::min(r.top + r.h, PAGEROWS); l++)
            for (int c = std::max(r.x, 0); c < std::min(r.x + r.w, TOSCOLS); c++)
                cover[size_t(l) * TOSCOLS + size_t(c)] =
                    uint16_t(cover[size_t(l) * TOSCOLS + size_t(c)] + d);
    }

    // The covered placements within 4 pixels, nearest first (a rule wholly
    // off the page stays where it is).
    std::vector<rect> candidates(const rect& r, bool all) const {
        std::vector<rect> found;
        if (!onpage(r)) return {r};
        for (int dist = 0; dist <= 8; dist++)
            for (int dy = -4; dy <= 4; dy++)
                for (int dx = -4; dx <= 4; dx++) {
                    rect t{r.x + dx, r.top + dy, r.w, r.h};
                    if (std::abs(dx) + std::abs(dy) == dist && covered(pg, t)) {
                        found.push_back(t);
                        if (!all) return found;
                    }
                }
        return found;
    }

    // False when no placement within 4 pixels is covered.
    bool addrule(const rect& r) {
        std::vector<rect> found = candidates(r, false);
        if (found.empty()) return false;
        nominal.push_back(r);
        at.push_back(found[0]);
        paint(found[0], 1);
        return true;
    }

    // Dots that differ between the page and the rules as placed, in a window.
    long mismatch(int l0, int l1, int c0, int c1) const {
        long n = 0;
        for (int l = std::max(l0, 0); l <= std::min(l1, PAGEROWS - 1); l++) {
            bool prev = false;
            for (int c = 0; c <= std::min(c1, TOSCOLS - 1); c++) {
                bool dot = cover[size_t(l) * TOSCOLS + size_t(c)] > 0 && !prev;
                prev = dot;
                if (c >= c0 && dot != pg.dot(c, l)) n++;
            }
        }
        return n;
    }

    // Moves the rules near dots that come out wrong to their best placement.
    void settle() {
        for (int pass = 0; pass < 4 && mismatch(0, PAGEROWS, 0, TOSCOLS) > 0; pass++)
            for (size_t k = 0; k < at.size(); k++) {
                const rect& r = nominal[k];
                int l0 = r.top - 10, l1 = r.top + r.h + 10, c0 = r.x - 10, c1 = r.x + r.w + 10;
                if (mismatch(l0, l1, c0, c1) == 0) continue;
                paint(at[k], -1);
                long best = -1;
                for (const rect& t : candidates(r, true)) {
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

    std::vector<std::string> lines() const {
        std::vector<std::string> out(PAGEROWS, std::string(TOSCOLS, '.'));
        for (int l = 0; l < PAGEROWS; l++)
            for (int c = 0; c < TOSCOLS; c++)
                if (cover[size_t(l) * TOSCOLS + size_t(c)] > 0) out[l][c] = '#';
        return out;
    }
};

TEST(TshPrinted, RulesLandWhereDvitypePutsThem) {
    std::string dir = stagedoc("tsh_rules");
    std::vector<dvirule> rules = dvityperules(dir + "/tsh_rules.dvi");
    ASSERT_GT(rules.size(), 30u) << "dvitype gave no rules; is it installed?";
    runresult res = tshdrv(dir, {"tsh_rules.dvi"});
    ASSERT_EQ(res.status, 2) << res.err;   // rules run off the pages
    EXPECT_EQ(res.err.find("():"), std::string::npos) << res.err;
    tosdoc doc = tosdecode(readfile(dir + "/tsh_rules.tos"));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 5u);

    std::vector<placer> pages;
    for (const tospage& pg : doc.pages) pages.emplace_back(pg);
    int off = 0;
    std::set<int> offpages;
    for (const dvirule& d : rules) {
        if (d.a <= 0 || d.b <= 0) continue;
        ASSERT_LT(size_t(d.page), doc.pages.size());
        int w = rulepixels(d.b), h = rulepixels(d.a);
        EXPECT_EQ(w, d.wpx) << "rule width " << d.b;
        EXPECT_EQ(h, d.hpx) << "rule height " << d.a;
        // The rule grows up from its reference point: its lowest dot line
        // is the one just above vv.
        rect r{d.hh + ORIGIN, d.vv + ORIGIN - h, w, h};
        if (r.x < 0 || r.top < 0 || r.x + r.w > TOSCOLS || r.top + r.h > PAGEROWS) {
            off++;
            offpages.insert(d.page + 1);
        }
        EXPECT_TRUE(pages[d.page].addrule(r))
            << "page " << d.page + 1 << ": no " << w << "x" << h
            << " rule within 4 pixels of column " << r.x << ", line " << r.top;
    }
    // Each rule cut by an edge is counted, on its page.
    EXPECT_EQ(offpages, (std::set<int>{1, 3, 4, 5}));
    EXPECT_NE(
        res.err.find("\r\n" + std::to_string(off) + " rules fell off the page: pages 1, 3-5\r\n"),
        std::string::npos)
        << res.err;
    for (size_t p = 0; p < pages.size(); p++) {
        pages[p].settle();
        EXPECT_EQ(dotdiff(printeddots(pages[p].lines()), doc.pages[p].lines), "")
            << "page " << p + 1;
    }
}

// Which of tsh_pages' ten pages a printed page is, from its marker rule.
int pageno(const tospage& pg) {
    for (int l = 0; l < int(pg.lines.size()); l++) {
        size_t c = pg.lines[l].find('#');
        if (c != std::string::npos)
            return int(std::lround((double(c) - ORIGIN) / (0.5 * 166.6))) + 1;
    }
    return 0;
}

TEST(TshPrinted, SelectedPagesInTheirOrder) {
    struct {
        std::vector<std::string> args;
        std::vector<int> pages;
    } cases[] = {
        {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{"-b"}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {{"-o2:3", "-o3:5"}, {2, 3, 4, 5}},
        {{"-o5", "-o2"}, {2, 5}},
        {{"-o-2:-1"}, {9, 10}},
        {{"-o1:10:3"}, {1, 4, 7, 10}},
        {{"-o1:10:3", "-b"}, {10, 7, 4, 1}},
        {{"-r", "-o3", "-o8"}, {3, 8}},
    };
    for (auto& c : cases) {
        std::string dir = stagedoc("tsh_pages");
        std::vector<std::string> args = c.args;
        args.push_back("tsh_pages");
        runresult res = tshdrv(dir, args);
        std::string label = "with";
        for (auto& a : c.args) label += " " + a;
        ASSERT_EQ(res.status, 0) << label << "\n" << res.err;
        std::string tos = readfile(dir + "/tsh_pages.tos");
        EXPECT_EQ(countof(tos, PAGESTART), int(c.pages.size())) << label;
        tosdoc doc = tosdecode(tos);
        ASSERT_EQ(doc.error, "") << label;
        std::vector<int> got;
        std::string shown;
        for (auto& pg : doc.pages) got.push_back(pageno(pg));
        EXPECT_EQ(got, c.pages) << label;
        // The progress line names the same pages, with their TeX counters.
        for (int k : c.pages) shown += "[" + std::to_string(k) + "{" + std::to_string(k) + "}] ";
        EXPECT_NE(res.err.find(shown + " [OK]"), std::string::npos) << label << "\n" << res.err;
    }
}

TEST(TshPrinted, FullDiskStopsAfterThePage) {
    std::string dir = stagedoc("tsh_pages");
    // A device is written directly (a link of the output's name would be replaced).
    runresult res = tshdrv(dir, {"-eDVIOUT=/dev/full", "tsh_pages.dvi"});
    EXPECT_EQ(res.status, 1);
    EXPECT_NE(res.err.find("prtbmap(): Output error -- disk storage probably full"),
              std::string::npos)
        << res.err;
    // It stops at the first page: no second page is begun.
    EXPECT_EQ(res.err.find("[2{2}"), std::string::npos) << res.err;
}

// A file that cannot grow past a limit is not a full disk to prtbmap, but the
// failure still ends the run as an error when the file is closed.
TEST(TshPrinted, FileSizeLimitIsReportedAtClose) {
    std::string dir = stagedoc("tsh_pages");
    runopts o;
    o.args = {"tsh_pages"};
    o.cwd = dir;
    o.fsizelimit = 3000;
    runresult res = runprog("tshdrv", o);
    EXPECT_EQ(res.status, 1);
    EXPECT_NE(res.err.find("dviterm(): Output error -- disk storage probably full"),
              std::string::npos)
        << res.err;
    EXPECT_LE(readfile(dir + "/tsh_pages.tos").size(), 3000u);
}

// A page of tsh_pages' kind built by hand: page k's marker rule lies
// (k - 1) x 0.5in right of the DVI origin, 1in down.
void markpage(dviwriter& d, int k) {
    d.bop({k});
    d.right(int32_t(2368143L * (k - 1)));
    d.down(4736286);
    d.setrule(473657, 473657);
}

// After a fatal error the pages already printed are whole in the output
// file: page 3 holds an undefined command.
TEST(TshPrinted, FatalErrorKeepsTheFinishedPages) {
    dviwriter d;
    for (int k = 1; k <= 2; k++) {
        markpage(d, k);
        d.eop();
    }
    markpage(d, 3);
    d.byte(250);
    d.eop();
    d.post();
    std::string dir = tempdir();
    d.save(dir + "/bad.dvi");
    runresult res = tshdrv(dir, {"bad"});
    EXPECT_EQ(res.status, 1);
    EXPECT_NE(res.err.find("prtpage():  250 is an undefined command"), std::string::npos)
        << res.err;
    // The log beside the output file was written out and closed on the way out.
    EXPECT_NE(readfile(dir + "/bad.err").find("prtpage():  250 is an undefined command"),
              std::string::npos);
    tosdoc doc = tosdecode(readfile(dir + "/bad.tos"));
    EXPECT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(pageno(doc.pages[0]), 1);
    EXPECT_EQ(pageno(doc.pages[1]), 2);
}

// -r changes the bytes, never the dots; it is announced once per DVI file,
// and not at all with -q.
TEST(TshPrinted, RunLengthPrintsTheSameDots) {
    std::string dir = stagedoc("tsh_rules");
    writefile(dir + "/tsh_pages.dvi", readfile(testdata("docs/tsh_pages.dvi")));
    const std::string said = "[Run-length encoding of output file]\r\n";
    runresult plain = tshdrv(dir, {"tsh_rules", "tsh_pages"});
    ASSERT_EQ(plain.status, 2) << plain.err;   // tsh_rules runs rules off its pages
    EXPECT_EQ(countof(plain.err, said), 0);
    std::string p1 = readfile(dir + "/tsh_rules.tos"), p2 = readfile(dir + "/tsh_pages.tos");
    runresult rle = tshdrv(dir, {"-r", "tsh_rules", "tsh_pages"});
    ASSERT_EQ(rle.status, 2) << rle.err;
    EXPECT_EQ(countof(rle.err, said), 2) << rle.err;
    // Each file's announcement comes before its first page.
    EXPECT_LT(rle.err.find(said), rle.err.find("[1{1}]"));
    std::string r1 = readfile(dir + "/tsh_rules.tos"), r2 = readfile(dir + "/tsh_pages.tos");
    EXPECT_LT(r1.size(), p1.size());
    EXPECT_LT(r2.size(), p2.size());
    for (const auto& pair : {std::make_pair(p1, r1), std::make_pair(p2, r2)}) {
        tosdoc a = tosdecode(pair.first), b = tosdecode(pair.second);
        ASSERT_EQ(a.error, "");
        ASSERT_EQ(b.error, "");
        ASSERT_EQ(a.pages.size(), b.pages.size());
        for (size_t k = 0; k < a.pages.size(); k++)
            EXPECT_EQ(dotdiff(a.pages[k].lines, b.pages[k].lines), "") << "page " << k + 1;
    }
    // Quiet: no announcement and no progress, only the closing warning.
    runresult quiet = tshdrv(dir, {"-r", "-q", "tsh_rules", "tsh_pages"});
    EXPECT_EQ(quiet.status, 2);
    EXPECT_EQ(countof(quiet.err, said), 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("{1}"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("fell off the page: pages 1, 3-5 of tsh_rules.dvi\r\n"),
              std::string::npos)
        << quiet.err;
}

// Glyphs cut by every edge of the page, with and without -r: the run ends
// with the closing line of what fell off (the rules along and across the
// edges of pages 1 and 2, the characters outside pages 1 to 3), and the
// stream is well formed (under the sanitizers, without a report).
TEST(TshPrinted, GlyphsAcrossEveryEdge) {
    std::string dir = stagedoc("tsh_edges");
    runresult res = tshdrv(dir, {"-q", "tsh_edges"});
    ASSERT_EQ(res.status, 2) << res.err;
    EXPECT_NE(res.err.find(" characters and 4 rules fell off the page: pages 1-3\r\n"),
              std::string::npos)
        << res.err;
    tosdoc plain = tosdecode(readfile(dir + "/tsh_edges.tos"));
    ASSERT_EQ(plain.error, "");
    ASSERT_EQ(plain.pages.size(), 4u);
    res = tshdrv(dir, {"-q", "-r", "tsh_edges"});
    ASSERT_EQ(res.status, 2) << res.err;
    tosdoc rle = tosdecode(readfile(dir + "/tsh_edges.tos"));
    ASSERT_EQ(rle.error, "");
    ASSERT_EQ(rle.pages.size(), 4u);
    auto inked = [](const tospage& pg, int l0, int l1) {
        for (int l = l0; l <= l1 && l < int(pg.lines.size()); l++)
            if (pg.lines[l].find('#') != std::string::npos) return true;
        return false;
    };
    for (size_t k = 0; k < 4; k++)
        EXPECT_EQ(dotdiff(plain.pages[k].lines, rle.pages[k].lines), "") << "page " << k + 1;
    // Glyphs cut by the top and bottom edges were drawn, down to the last line.
    for (size_t k : {1, 2}) {
        EXPECT_TRUE(inked(plain.pages[k], 0, 0)) << "page " << k + 1;
        EXPECT_TRUE(inked(plain.pages[k], PAGEROWS - 1, PAGEROWS - 1)) << "page " << k + 1;
        EXPECT_EQ(plain.pages[k].bands, TOSBANDS);
    }
    // ... and those cut by the left and right edges.
    for (int l = 0; l < PAGEROWS; l++)
        if (plain.pages[0].dot(0, l) || plain.pages[0].dot(1279, l)) return;
    ADD_FAILURE() << "nothing printed in the first or last column of page 1";
}

// The baseline of the lowest character of each page, as dvitype places it
// (pixels below the DVI origin).
std::vector<int> dvitypelowest(const std::string& dvi) {
    std::string typ = shellout("dvitype -output-level=4 -dpi=166.6 '" + dvi + "'");
    std::vector<int> lowest;
    int vv = 0;
    for (const std::string& line : listinglines(typ)) {
        if (line.find("beginning of page") != std::string::npos) {
            lowest.push_back(-1000000);
            vv = 0;
        }
        if (line.find("level ") == 0) vv = int(numafter(line, ",vv="));
        if (line.find("vv:=") != std::string::npos) vv = int(numafter(line, "vv:="));
        if (!lowest.empty() && line.find(": setchar") != std::string::npos)
            lowest.back() = std::max(lowest.back(), vv);
    }
    return lowest;
}

// An 11-inch LaTeX article page holds its page number 1.1 inches above the
// bottom edge, 9 inches and more below the top: it is printed, with the
// rest of the page, and nothing is reported lost.
TEST(TshPrinted, ArticlePageNumbersArePrinted) {
    std::string dir = stagedoc("front_article");
    std::vector<int> lowest = dvitypelowest(dir + "/front_article.dvi");
    ASSERT_EQ(lowest.size(), 5u) << "dvitype gave no pages; is it installed?";
    runresult res = tshdrv(dir, {"-q", "front_article"});
    EXPECT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(res.err, "");
    tosdoc doc = tosdecode(readfile(dir + "/front_article.tos"));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), lowest.size());
    for (size_t k = 0; k < lowest.size(); k++) {
        int base = lowest[k] + ORIGIN;   // the page number's baseline
        EXPECT_GE(base, 1620) << "page " << k + 1 << ": the number is not below 9 inches";
        bool inked = false;
        for (int l = base - 10; l <= base && l < int(doc.pages[k].lines.size()); l++)
            inked = inked || doc.pages[k].lines[size_t(l)].find('#') != std::string::npos;
        EXPECT_TRUE(inked) << "page " << k + 1 << ": no page number at line " << base;
    }
}

// Positions and sizes far beyond the page, down to the limits of the DVI
// format: nothing is drawn outside, the run ends normally.
TEST(TshPrinted, ExtremePositionsAndSizes) {
    const int32_t px = 28424;   // about one pixel in DVI units
    const dvifontdef cmr10{0, 0, 655360, 655360, "", "cmr10"};
    dviwriter d;
    d.deffont(cmr10);
    d.bop({1});
    d.fntdef(cmr10);
    d.fnt(0);
    const int cols[] = {-181, -180, -179, -40, -5, 0, 1098, 1099, 1100, 1101, 1120};
    const int rows[] = {-181, -180, -179, -170, 0, 1790, 1799, 1800, 1801, 1860};
    for (int c : cols)
        for (int r : rows) {
            d.push().right(c * px).down(r * px).setc('M').setc('j');
            d.push().setrule(30 * px, 40 * px).pop().pop();
        }
    const int32_t far[] = {INT32_MIN, -0x40000000, -1000000, 0x40000000, INT32_MAX};
    for (int32_t a : far)
        for (int32_t b : far) {
            d.push().right(a).down(b).setc('A').setrule(INT32_MAX, INT32_MAX).pop();
            d.push().right(a).right(a).down(b).down(b).setc('B').pop();
            d.push().putrule(a, b).setrule(b, a).pop();
        }
    d.eop();
    d.post();
    std::string dir = tempdir();
    d.save(dir + "/far.dvi");
    runresult res = tshdrv(dir, {"far"});
    EXPECT_EQ(res.status, 2) << res.err;
    EXPECT_NE(res.err.find(" fell off the page: page 1\r\n"), std::string::npos) << res.err;
    EXPECT_EQ(res.err.find("():"), std::string::npos) << res.err;
    tosdoc doc = tosdecode(readfile(dir + "/far.tos"));
    EXPECT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 1u);
    const tospage& pg = doc.pages[0];
    EXPECT_EQ(pg.bands, TOSBANDS);
    // The small rules at the edges are cut, not lost.
    bool left = false, right = false;
    for (int l = 0; l < PAGEROWS; l++) {
        left = left || pg.dot(0, l);
        right = right || pg.dot(TOSCOLS - 1, l) || pg.dot(TOSCOLS - 2, l);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_NE(pg.lines[0].find('#'), std::string::npos);
    EXPECT_NE(pg.lines[PAGEROWS - 1].find('#'), std::string::npos);
}

// Rules and characters wholly or partly off the page are counted on the
// pages they fall off; what lies on the page is drawn as before. The page
// is 1280 x 1980 dots, the DVI origin 180 dots in from the top and left.
TEST(TshPrinted, InkOffThePageIsCountedByPage) {
    const int32_t px = 28430;   // one pixel at 166.6 dpi, in DVI units
    const dvifontdef cmr10{0, 0, 655360, 655360, "", "cmr10"};
    struct {
        int right, down, w, h;   // a rule (pixels from the origin), or a character when w = 0
    } pages[][2] = {
        {{100, 500, 20, 5}, {300, 500, 0, 0}},       // 1: inside
        {{-190, 500, 20, 5}, {300, 500, 0, 0}},      // 2: a rule across the left edge
        {{1000, 1700, 20, 5}, {1000, 1790, 0, 0}},   // 3: inside, near the bottom right
        {{100, 1900, 10, 10}, {300, 500, 0, 0}},     // 4: a rule wholly below
        {{100, -170, 5, 20}, {-400, 500, 0, 0}},     // 5: across the top; a character left of it
        {{1090, 500, 20, 5}, {300, 500, 0, 0}},      // 6: a rule across the right edge
    };
    dviwriter d;
    d.deffont(cmr10);
    int k = 0;
    for (auto& pg : pages) {
        d.bop({++k});
        if (k == 1) d.fntdef(cmr10);
        d.fnt(0);
        for (auto& m : pg) {
            d.push().right(m.right * px).down(m.down * px);
            if (m.w > 0)
                d.setrule(m.h * px - px / 2, m.w * px - px / 2);
            else
                d.setc('x');
            d.pop();
        }
        d.eop();
    }
    d.post();
    std::string dir = tempdir();
    d.save(dir + "/off.dvi");
    runresult res = tshdrv(dir, {"-q", "off"});
    EXPECT_EQ(res.status, 2) << res.err;
    EXPECT_NE(res.err.find("\r\n1 character and 4 rules fell off the page: pages 2, 4-6\r\n"),
              std::string::npos)
        << res.err;
    tosdoc doc = tosdecode(readfile(dir + "/off.tos"));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), 6u);
    // The parts on the page are printed: the left rule's first columns, the
    // right rule's last.
    EXPECT_TRUE(doc.pages[1].dot(0, ORIGIN + 500 - 1));
    EXPECT_TRUE(doc.pages[5].dot(TOSCOLS - 2, ORIGIN + 500 - 1) ||
                doc.pages[5].dot(TOSCOLS - 1, ORIGIN + 500 - 1));

    // One page alone, one character off it.
    dviwriter one;
    one.deffont(cmr10);
    one.bop({1}).fntdef(cmr10).fnt(0).push().right(2000 * px).setc('x').pop().eop();
    one.post();
    one.save(dir + "/one.dvi");
    res = tshdrv(dir, {"-q", "one"});
    EXPECT_EQ(res.status, 2) << res.err;
    EXPECT_NE(res.err.find("\r\n1 character fell off the page: page 1\r\n"), std::string::npos)
        << res.err;
}

}   // namespace
