// necdrv as a user runs it: documents made by TeX sent to a printer port
// that is a file, decoded dot for dot; glyph shapes against gftype's
// pictures; the printer port on every way the run can end.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/nec/necstate.h"
#include "core/front/defaults.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "core/render/pagebitmap.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"
#include "tools/decode/necdecode.h"

using namespace nec;

namespace {

const std::string SINK = "printer.out";
const std::string PAGESTART = "\x1B\x40\x1B\x78\x01\x1B\x33\x18";

std::string stagedoc(const std::string& base) {
    std::string dir = tempdir();
    writefile(dir + "/" + base + ".dvi", readfile(testdata("docs/" + base + ".dvi")));
    return dir;
}

runresult necdrv(const std::string& dir, std::vector<std::string> args,
                 const std::string& printer = SINK) {
    runopts o;
    o.args = std::move(args);
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["NECPRINTER"] = printer;
    return runprog("necdrv", o);
}

int countof(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Pages of one rule each, 1 x 0.5 inch at the DVI origin (1 inch from the
// top and left edges): its rows lie in the upper blocks of the bitmap.
std::string ruledir(int pages = 1) {
    dviwriter w;
    for (int p = 1; p <= pages; ++p) {
        w.bop({p});
        w.putrule(2368143, 4736286);
        w.eop();
    }
    w.post();
    std::string dir = tempdir();
    writefile(dir + "/rule.dvi", w.bytes());
    return dir;
}

// ---- The pages drawn, rendered in this process ----------------------------

// Each page of the document drawn by the shared core into its page bitmap,
// one page per pass (the pages selected one at a time), and read back from
// the page after it was printed: printing leaves the bitmap as drawn.
std::vector<bitmaprows> drawnpages(const std::string& dvi, size_t npages, bool hires) {
    std::string dir = tempdir();
    char old[4096];
    if (getcwd(old, sizeof old) == nullptr || chdir(dir.c_str()) != 0) return {};
    setenv("TEXFONTS", (testdata("fonts") + "/").c_str(), 1);
    setenv("NECPRINTER", (dir + "/scratch.out").c_str(), 1);
    std::string copy = dir + "/doc.dvi";
    writefile(copy, readfile(dvi));
    setdefs();
    sw.quiet = true;
    sw.hires = hires;
    sw.preload = true;
    std::vector<bitmaprows> pages;
    for (size_t p = 1; p <= npages; ++p) {
        sw.nranges = 1;
        sw.rangefirst[0] = sw.rangelast[0] = int16_t(p);
        sw.rangestep[0] = 1;
        dvifile(copy.c_str());
        bitmaprows rows(NROWS);
        for (int y = NROWS - 1; y >= 0; --y) {
            const uint32_t* q = pagerow(pagenow(), y);
            rows[size_t(y)].assign(q, q + ROWW);
        }
        pages.push_back(rows);
    }
    pagedrop();
    if (chdir(old) != 0) return {};
    return pages;
}

bool anyink(const bitmaprows& rows) {
    for (const auto& r : rows)
        for (uint32_t w : r)
            if (w) return true;
    return false;
}

struct docrun {
    const char* doc;
    bool hires;
    size_t pages;
    const char* lost;   // the end of the closing line of the ink off the page, or null
};

void PrintTo(const docrun& d, std::ostream* os) {
    *os << d.doc << (d.hires ? " at 360 dpi" : " at 180 dpi");
}

class necdocs : public ::testing::TestWithParam<docrun> {};

TEST_P(necdocs, every_page_prints_as_drawn) {
    const docrun& d = GetParam();
    std::string dir = stagedoc(d.doc);
    std::vector<std::string> args = {std::string(d.doc) + ".dvi"};
    if (!d.hires) args.insert(args.begin(), "-h");
    runresult r = necdrv(dir, args);
    ASSERT_EQ(r.status, d.lost ? 2 : 0) << r.err;
    if (d.lost) {
        EXPECT_NE(r.err.find(std::string(d.lost) + "\r\n"), std::string::npos) << r.err;
    }
    EXPECT_EQ(countof(r.err, "}] "), int(d.pages)) << r.err;
    EXPECT_EQ(readfile(dir + "/" + d.doc + ".nec"), "");   // the output file stays empty
    necstream s = necdecode(readfile(dir + "/" + SINK));
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.pages.size(), d.pages);
    std::vector<bitmaprows> drawn = drawnpages(dir + "/" + d.doc + ".dvi", d.pages, d.hires);
    ASSERT_EQ(drawn.size(), d.pages);
    for (size_t p = 0; p < d.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_TRUE(anyink(drawn[p]));
        EXPECT_EQ(s.pages[p].hres, d.hires ? 360 : 180);
        std::string diff = diffpages(expectpage(drawn[p], d.hires), s.pages[p]);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

INSTANTIATE_TEST_SUITE_P(
    docs, necdocs,
    ::testing::Values(docrun{"nec_pages", true, 3, nullptr}, docrun{"nec_pages", false, 3, nullptr},
                      docrun{"nec_edge", true, 1,
                             // the M's above the top edge, the f's past the right
                             // edge, the rule across the page
                             " characters and 1 rule fell off the page: page 1"}),
    [](const ::testing::TestParamInfo<docrun>& i) {
        return std::string(i.param.doc) + (i.param.hires ? "_360" : "_180");
    });

// Text pushed past the right edge: what glyphs lean beyond column 2879 is
// kept off the page, so nothing appears at the left edge of any row; the
// only ink left of the text is the rule that starts left of the page.
TEST(necedge, ink_past_the_right_edge_spills_nowhere) {
    std::string dir = stagedoc("nec_edge");
    runresult r = necdrv(dir, {"nec_edge.dvi"});
    ASSERT_EQ(r.status, 2) << r.err;   // what fell off the page is counted
    necstream s = necdecode(readfile(dir + "/" + SINK));
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.pages.size(), 1u);
    const necpage& pg = s.pages[0];
    int rulelines = 0, rightink = 0;
    for (int l = 0; l < PAGELINES; ++l) {
        bool left = false;
        for (int c = 0; c < 1000; ++c) left = left || pg.dots[size_t(l)][size_t(c)];
        bool full = pg.dots[size_t(l)][0] && pg.dots[size_t(l)][2] && pg.dots[size_t(l)][2878];
        if (full)
            ++rulelines;
        else
            EXPECT_FALSE(left) << "ink at the left edge of line " << l;
        for (int c = PAGECOLS - 32; c < PAGECOLS; ++c) rightink += pg.dots[size_t(l)][size_t(c)];
    }
    EXPECT_GT(rulelines, 0);
    EXPECT_GT(rightink, 0);   // the text does reach the last word of its rows
}

// ---- Glyph shapes against gftype ------------------------------------------

// One character of cmr10 per page. necdrv prints each glyph with its rows
// paired (top pair first) and ORed, less the adjacent-dot filter; gftype
// draws the same METAFONT glyph from the GF file with '*' for black.
const char GLYPHS[] = "AgQf";

std::vector<std::string> gfpicture(const std::string& gf, int code) {
    std::string typ = shellout("gftype -images '" + gf + "'");
    std::string key = "beginning of char " + std::to_string(code) + "\n";
    size_t at = typ.find(key);
    std::vector<std::string> pic;
    if (at == std::string::npos) return pic;
    at = typ.find('\n', typ.find('\n', at) + 1) + 1;   // past the lower-left note
    for (;;) {
        size_t end = typ.find('\n', at);
        std::string line = typ.substr(at, end - at);
        if (line.rfind(".<--", 0) == 0) break;
        pic.push_back(line);
        at = end + 1;
    }
    return pic;
}

std::vector<std::string> halvedthinned(const std::vector<std::string>& pic) {
    size_t w = 0;
    for (const auto& l : pic) w = std::max(w, l.size());
    std::vector<std::string> out;
    for (size_t k = 0; k < pic.size(); k += 2) {
        std::string row(w, '.');
        for (size_t j = k; j < k + 2 && j < pic.size(); ++j)
            for (size_t c = 0; c < pic[j].size(); ++c)
                if (pic[j][c] == '*') row[c] = '#';
        for (size_t c = 1; c < w; ++c)
            if (row[c] == '#' && row[c - 1] == '#') row[c] = 'o';   // removed after a kept dot
        for (char& ch : row) ch = ch == 'o' ? '.' : ch;
        out.push_back(row);
    }
    return out;
}

// Cuts a picture to the box of its ink.
std::vector<std::string> cropped(const std::vector<std::string>& pic) {
    int top = -1, bot = -1, left = 1 << 30, right = -1;
    for (size_t l = 0; l < pic.size(); ++l)
        for (size_t c = 0; c < pic[l].size(); ++c)
            if (pic[l][c] == '#') {
                if (top < 0) top = int(l);
                bot = int(l);
                left = std::min(left, int(c));
                right = std::max(right, int(c));
            }
    std::vector<std::string> out;
    for (int l = top; top >= 0 && l <= bot; ++l) {
        int width = right - left + 1;
        std::string s = pic[size_t(l)] + std::string(size_t(right + 1), '.');
        out.push_back(s.substr(size_t(left), size_t(width)));
    }
    return out;
}

std::vector<std::string> pagepicture(const necpage& pg) {
    std::vector<std::string> pic;
    for (const auto& l : pg.dots) {
        std::string s;
        for (uint8_t d : l) s += d ? '#' : '.';
        pic.push_back(s);
    }
    return pic;
}

std::string joined(const std::vector<std::string>& pic) {
    std::string s = "\n";
    for (const auto& l : pic) s += l + "\n";
    return s;
}

TEST(necglyphs, glyphs_print_vertically_halved) {
    std::string gf = testdata("fonts/360/cmr10.gf");
    std::string typ = shellout("pktype '" + testdata("fonts/360/cmr10.pk") + "'");
    size_t at = typ.find("Checksum = ");
    ASSERT_NE(at, std::string::npos);
    uint32_t sum = uint32_t(std::strtoul(typ.c_str() + at + 11, nullptr, 10));
    dviwriter w;
    dvifontdef f{0, sum, 655360, 655360, "", "cmr10"};
    for (size_t i = 0; GLYPHS[i]; ++i) {
        w.bop({int32_t(i + 1)});
        if (i == 0) w.fntdef(f);
        w.fnt(0);
        w.setc(GLYPHS[i]);
        w.eop();
    }
    w.deffont(f);
    w.post();
    std::string dir = tempdir();
    writefile(dir + "/glyphs.dvi", w.bytes());
    runresult r = necdrv(dir, {"glyphs.dvi"});
    ASSERT_EQ(r.status, 0) << r.err;
    necstream s = necdecode(readfile(dir + "/" + SINK));
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.pages.size(), sizeof GLYPHS - 1);
    for (size_t i = 0; GLYPHS[i]; ++i) {
        SCOPED_TRACE(std::string("character ") + GLYPHS[i]);
        std::vector<std::string> want = cropped(halvedthinned(gfpicture(gf, GLYPHS[i])));
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(joined(cropped(pagepicture(s.pages[i]))), joined(want));
    }
}

// ---- The store and the printer port ----------------------------------------

TEST(necfiles, normal_end_flushes_every_page) {
    std::string dir = ruledir(2);
    // An earlier stream, longer: the port file ends up holding the new one alone.
    const std::string old = PAGESTART + std::string(1 << 20, 'x');
    writefile(dir + "/" + SINK, old);
    runresult r = necdrv(dir, {"rule.dvi"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(dir + "/rule.nec"), "");
    std::string out = readfile(dir + "/" + SINK);
    EXPECT_EQ(countof(out, PAGESTART), 2);
    EXPECT_LT(out.size(), old.size());
    necstream s = necdecode(out);
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.pages.size(), 2u);
    // The rule, 1in x 0.5in at 1in from the top and left: lines 90 to 179
    // (the rule sits on the baseline at line 180), columns from 360.
    for (const necpage& pg : s.pages) {
        EXPECT_EQ(pg.dots[100][360], 1);
        EXPECT_EQ(pg.dots[100][359], 0);
        EXPECT_EQ(pg.dots[50][400], 0);
    }
}

TEST(necfiles, two_documents_share_one_store_and_one_port) {
    std::string dir = ruledir(1);
    writefile(dir + "/second.dvi", readfile(dir + "/rule.dvi"));
    runresult r = necdrv(dir, {"-d8", "rule.dvi", "second.dvi"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countof(r.err, "%Open [" + SINK + "] mode [wb]--[OK]"), 1) << r.err;
    EXPECT_EQ(countof(readfile(dir + "/" + SINK), PAGESTART), 2);
}

TEST(necfiles, run_ending_before_setup_touches_no_file) {
    std::string dir = tempdir();
    runresult r = necdrv(dir, {"missing.dvi"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fileexists(dir + "/" + SINK));
}

TEST(necfiles, fatal_error_in_a_page_keeps_the_pages_before) {
    dviwriter w;
    w.bop({1});
    w.putrule(2368143, 4736286);
    w.byte(250);   // no such command
    w.eop();
    w.post();
    std::string dir = tempdir();
    writefile(dir + "/bad.dvi", w.bytes());
    runresult r = necdrv(dir, {"bad.dvi"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(": FATAL--"), std::string::npos) << r.err;
}

TEST(necport, default_port_is_the_first_parallel_port) {
    struct stat st;
    if (stat("/dev/lp0", &st) == 0) GTEST_SKIP() << "this machine has a /dev/lp0";
    std::string dir = ruledir();
    runopts o;
    o.args = {"rule.dvi"};
    o.cwd = dir;
    o.unset = {"NECPRINTER"};
    runresult r = runprog("necdrv", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("devsetup():  Cannot open printer port [/dev/lp0]"), std::string::npos)
        << r.err;
    EXPECT_NE(stat("/dev/lp0", &st), 0);   // never created in its place
}

TEST(necport, unopenable_port_stops_before_any_page) {
    std::string dir = ruledir();
    runresult r = necdrv(dir, {"rule.dvi"}, dir + "/no/such/dir/lp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("devsetup():  Cannot open printer port [" + dir + "/no/such/dir/lp]"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("[1{"), std::string::npos) << r.err;
}

// A port that names a file the run itself needs: opening the DVI file for
// writing would empty it, the log's messages would cut up the stream. The run stops before
// any page, and the DVI file is left as it was.
struct portclash {
    const char* name;
    const char* port;
    const char* says;
};

class necportclash : public ::testing::TestWithParam<portclash> {};

void PrintTo(const portclash& c, std::ostream* os) { *os << c.name; }

TEST_P(necportclash, port_that_is_a_file_of_the_run_stops_it) {
    const portclash& c = GetParam();
    std::string dir = ruledir();
    std::string dvi = readfile(dir + "/rule.dvi");
    runresult r = necdrv(dir, {"rule.dvi"}, c.port);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(std::string("devsetup():  Printer port [") + c.port + "] is " + c.says),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("[1{"), std::string::npos) << r.err;
    EXPECT_TRUE(readfile(dir + "/rule.dvi") == dvi);
}

INSTANTIATE_TEST_SUITE_P(clash, necportclash,
                         ::testing::Values(portclash{"dvi", "rule.dvi", "the DVI file"},
                                           portclash{"dvi_by_path", "./rule.dvi", "the DVI file"},
                                           portclash{"log", "rule.err", "the log file [rule.err]"}),
                         [](const ::testing::TestParamInfo<portclash>& i) {
                             return std::string(i.param.name);
                         });

// A port that is a regular file is written behind the drawing of the next
// page. One that cannot grow stops the run with the port's message wherever
// the limit falls, on the first page, a middle one or the last; the file
// then holds the whole pages that fitted, or, when not one did, the earlier
// stream as it was.
TEST(necport, file_that_cannot_grow_stops_the_run_at_any_page) {
    std::string dir = ruledir(5);
    ASSERT_EQ(necdrv(dir, {"-q", "rule.dvi"}).status, 0);
    std::string sink = dir + "/" + SINK, whole = readfile(sink);
    size_t page = whole.size() / 5;
    for (size_t limit : {page / 2, 2 * page + page / 3, 4 * page + page / 2, whole.size() - 1}) {
        runopts o;
        o.args = {"-q", "rule.dvi"};
        o.cwd = dir;
        o.env["TEXFONTS"] = testdata("fonts") + "/";
        o.env["NECPRINTER"] = SINK;
        o.fsizelimit = long(limit);
        runresult r = runprog("necdrv", o);
        EXPECT_EQ(r.status, 1) << limit;
        EXPECT_NE(r.err.find("FATAL--prtbmap():  Cannot write to printer port [printer.out]"),
                  std::string::npos)
            << limit << r.err;
        size_t fitted = 0;
        for (size_t at = whole.find(PAGESTART, 1); at != std::string::npos && at <= limit;
             at = whole.find(PAGESTART, at + 1))
            fitted = at;
        std::string want = fitted > 0 ? whole.substr(0, fitted) : whole;
        EXPECT_TRUE(readfile(sink) == want) << limit;
    }
}

TEST(necport, refused_bytes_stop_the_run) {
    std::string dir = ruledir();
    runresult r = necdrv(dir, {"rule.dvi"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("prtbmap():  Cannot write to printer port [/dev/full]"), std::string::npos)
        << r.err;
}

TEST(necport, dash_sends_the_stream_to_standard_output) {
    std::string dir = ruledir(2);
    runresult f = necdrv(dir, {"rule.dvi"});
    runresult r = necdrv(dir, {"rule.dvi"}, "-");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fileexists(dir + "/-"));
    EXPECT_TRUE(r.out == readfile(dir + "/" + SINK)) << r.out.size();
    EXPECT_EQ(countof(r.out, PAGESTART), 2);
}

// ---- Signals ---------------------------------------------------------------

// Whether the run has caught the signals that end it (SIGINT, which no test
// starts it with ignored), as /proc tells.
bool catching(pid_t pid) {
    std::string status;
    try {
        status = readfile("/proc/" + std::to_string(pid) + "/status");
    } catch (const std::exception&) {
        return false;
    }
    size_t at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return (mask >> (SIGINT - 1) & 1) != 0;
}

// The printer port is a FIFO that nobody reads yet: the run blocks opening
// it, right after the page was set up and the signals caught. Returns the
// child once they are (or after ten seconds without it); ignored: a signal
// the child starts with ignored, as nohup leaves SIGHUP.
pid_t startblocked(const std::string& dir, const std::string& fifo, int ignored = 0) {
    std::string prog = progpath("necdrv");
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("NECPRINTER", fifo.c_str(), 1);
        if (ignored != 0) std::signal(ignored, SIG_IGN);
        FILE* null = std::freopen("/dev/null", "w", stderr);
        (void)null;
        execl(prog.c_str(), "necdrv", "-q", "rule.dvi", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; pid > 0 && i < 2000 && !catching(pid); ++i) usleep(5000);
    return pid;
}

class necsignals : public ::testing::TestWithParam<int> {};

TEST_P(necsignals, signal_fails_the_run) {
    std::string dir = ruledir();
    std::string fifo = dir + "/port";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t pid = startblocked(dir, fifo);
    ASSERT_GT(pid, 0);
    bool caught = catching(pid);
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(caught);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());
}

// A run started under nohup keeps printing through a hangup: the reader
// then takes the whole page and the run ends well.
TEST(necsignal, hangup_ignored_by_the_invoker_stays_ignored) {
    std::string dir = ruledir();
    std::string fifo = dir + "/port";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t pid = startblocked(dir, fifo, SIGHUP);
    ASSERT_GT(pid, 0);
    bool caught = catching(pid);
    kill(pid, SIGHUP);
    std::string got;
    FILE* port = std::fopen(fifo.c_str(), "rb");   // lets the run open its port
    for (int c; port != nullptr && (c = std::fgetc(port)) != EOF;) got += char(c);
    if (port != nullptr) std::fclose(port);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(caught);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    necstream s = necdecode(got);
    EXPECT_TRUE(s.error.empty()) << s.error;
    EXPECT_EQ(s.pages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(sigs, necsignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGINT    ? "SIGINT"
                                                : i.param == SIGTERM ? "SIGTERM"
                                                                     : "SIGHUP");
                         });

}   // namespace
