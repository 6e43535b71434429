// Whole documents: every page of a stream becomes a picture of the whole
// sheet, --pages picks, an empty page is a white sheet, --pdf makes one PDF
// page of the sheet's size per page (read back with poppler's pdfinfo); a
// damaged stream of each printer stops at its offset without a picture for
// the damaged page; the command line and --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/preview/previewfix.h"
#include "tools/decode/epsdecode.h"
#include "tools/decode/necdecode.h"
#include "tools/decode/tosdecode.h"

namespace {

// Also the base name of the pictures: the tests look for preview_marks-<n>.png.
const std::string DOC = "preview_marks";   // 3 pages, the second empty

// True for a picture without pixels too, so the tests check the width and height beside it.
bool allwhite(const pngpicture& p) {
    for (uint8_t g : p.grey)
        if (g != 255) return false;
    return true;
}

// Joins the values of the lines that begin with field, each closed by "|", so one string shows
// both the values and how many lines matched; no match gives "". The range -f 1 -l 999 makes
// pdfinfo print a size line for each page instead of one for the whole file.
std::string pdfinfo(const std::string& path, const std::string& field) {
    std::string out = shellout("pdfinfo -f 1 -l 999 '" + path + "' 2>&1");
    std::string all;
    for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
        std::string line = out.substr(at, nl - at);
        // Cuts at the first colon only, so a title that holds colons itself stays whole.
        if (line.rfind(field, 0) == 0) all += line.substr(line.find(':') + 1) + "|";
    }
    return all;
}

std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

TEST(Documents, EveryPageOfEachProgramWrittenAndTheEmptyOneWhite) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, DOC), out = tempdir();
        runresult r = dotpreview({"--printer", p.name, stream, out});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("[1] [2] [3]"), std::string::npos) << "progress: " << r.err;
        for (int n = 1; n <= 3; n++) {
            pngpicture pic = readpng(out + "/" + pngname(DOC, p.name, n));
            EXPECT_EQ(pic.w, 2550);
            EXPECT_EQ(pic.h, 3300);
            EXPECT_EQ(allwhite(pic), n == 2) << "page " << n;
        }
        EXPECT_FALSE(fileexists(out + "/" + pngname(DOC, p.name, 4)));
        // The dots view of the empty page is a white sheet too.
        r = dotpreview({"-q", "--printer", p.name, "--view", "dots", "--pages", "2", stream, out});
        ASSERT_EQ(r.status, 0) << r.err;
        pngpicture dots = readpng(out + "/" + pngname(DOC, p.name, 2));
        EXPECT_EQ(dots.w, std::lround(8.5 * p.xdpi));
        EXPECT_EQ(dots.h, 11 * p.ydpi);
        EXPECT_TRUE(allwhite(dots));
    }
}

// The streams of one document for the three printers, previewed into one
// folder, keep their pages apart: each file is named by its printer.
TEST(Documents, PreviewsOfTheThreePrintersStandSideBySide) {
    std::string out = tempdir();
    for (const char* name : {"tos", "eps", "nec"}) {
        const printerrun& p =
            *std::find_if(printerruns.begin(), printerruns.end(),
                          [&](const printerrun& r) { return r.name == std::string(name); });
        runresult r = dotpreview({"-q", "--printer", name, "--pages", "1", printdoc(p, DOC), out});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(listdir(out), (std::vector<std::string>{DOC + "-eps-1.png", DOC + "-nec-1.png",
                                                      DOC + "-tos-1.png"}));
}

// Pages drawn on several threads at once come out as they do one by one.
TEST(Documents, SameFilesWhateverTheJobs) {
    std::string stream = printdoc(printerruns[2], DOC), one = tempdir(), four = tempdir();
    runresult r = dotpreview({"-q", "--printer", "nec", "--stats", "--jobs", "1", stream, one});
    ASSERT_EQ(r.status, 0) << r.err;
    runresult r4 = dotpreview({"-q", "--printer", "nec", "--stats", "--jobs", "4", stream, four});
    ASSERT_EQ(r4.status, 0) << r4.err;
    EXPECT_EQ(r.out, r4.out);
    for (int n = 1; n <= 3; n++) {
        std::string name = "/" + pngname(DOC, "nec", n);
        EXPECT_TRUE(readfile(one + name) == readfile(four + name)) << name;
    }
}

TEST(Documents, PagesPicksAndNamesByThePagesOfTheStream) {
    std::string stream = printdoc(printerruns[0], DOC);
    struct pick {
        const char* list;
        std::vector<int> pages;
    };
    const pick picks[] = {
        {"2", {2}}, {"1,3", {1, 3}}, {"2-", {2, 3}}, {"1-2", {1, 2}}, {"3,1-1", {1, 3}}};
    for (const pick& k : picks) {
        std::string out = tempdir();
        runresult r = dotpreview({"-q", "--pages", k.list, stream, out});
        ASSERT_EQ(r.status, 0) << k.list << ": " << r.err;
        for (int n = 1; n <= 3; n++) {
            bool want = std::find(k.pages.begin(), k.pages.end(), n) != k.pages.end();
            EXPECT_EQ(fileexists(out + "/" + pngname(DOC, "tos", n)), want)
                << k.list << " page " << n;
        }
    }
    // A page the stream does not have is an error, after the pages it has.
    std::string out = tempdir();
    runresult r = dotpreview({"-q", "--pages", "2,4", stream, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds 3 pages"), std::string::npos) << r.err;
    EXPECT_TRUE(fileexists(out + "/" + pngname(DOC, "tos", 2)));
    r = dotpreview({"-q", "--pages", "4", stream, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds 3 pages"), std::string::npos) << r.err;
}

TEST(Documents, PdfHasOnePageOfTheSheetPerPage) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, DOC), out = tempdir();
        runresult r = dotpreview({"-q", "--printer", p.name, "--pdf", out + "/all.pdf", stream});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(squeeze(pdfinfo(out + "/all.pdf", "Pages:")), "3|");
        EXPECT_EQ(squeeze(pdfinfo(out + "/all.pdf", "Page    1 size:") +
                          pdfinfo(out + "/all.pdf", "Page    3 size:")),
                  "612x792pts(letter)|612x792pts(letter)|");
        EXPECT_FALSE(fileexists(out + "/" + pngname(DOC, p.name, 1)))
            << "--pdf alone writes no PNG file";
        EXPECT_NE(pdfinfo(out + "/all.pdf", "Title:").find(stream + "|"), std::string::npos)
            << "the title";
    }
    // Each PDF page is the page's picture, in its place: poppler's rendering
    // at the same resolution has the PNG file's ink (poppler resamples the
    // picture, so single pixels may differ).
    std::string tos = printdoc(printerruns[0], DOC), both = tempdir();
    runresult rb = dotpreview({"-q", "--pdf", both + "/all.pdf", tos, both});
    ASSERT_EQ(rb.status, 0) << rb.err;
    shellout("cd '" + both + "' && pdftoppm -r 300 -gray -png all.pdf pdf 2>&1");
    for (int n = 1; n <= 3; n++) {
        SCOPED_TRACE("page " + std::to_string(n));
        pngpicture png = readpng(both + "/" + pngname(DOC, "tos", n));
        pngpicture pdf = readpng(both + "/pdf-" + std::to_string(n) + ".png");
        ASSERT_EQ(pdf.w, png.w);
        ASSERT_EQ(pdf.h, png.h);
        inkspot a = inkin(png, 0, 0, png.w, png.h), b = inkin(pdf, 0, 0, pdf.w, pdf.h);
        EXPECT_NEAR(b.ink, a.ink, 0.01 * a.ink + 1);
        if (a.ink == 0) continue;
        EXPECT_NEAR(b.cx, a.cx, 1.0);
        EXPECT_NEAR(b.cy, a.cy, 1.0);
        for (auto edge : {std::make_pair(a.left, b.left),
                          {a.top, b.top},
                          {a.right, b.right},
                          {a.bottom, b.bottom}})
            EXPECT_NEAR(edge.second, edge.first, 1);
    }
    // Chosen pages on A4, and PNG files as well when OUTDIR is named.
    std::string stream = printdoc(printerruns[1], DOC), out = tempdir();
    runresult r = dotpreview(
        {"-q", "--paper", "a4", "--pages", "2-3", "--pdf", out + "/a4.pdf", stream, out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(squeeze(pdfinfo(out + "/a4.pdf", "Pages:")), "2|");
    EXPECT_EQ(squeeze(pdfinfo(out + "/a4.pdf", "Page    1 size:")), "595.276x841.89pts(A4)|");
    EXPECT_EQ(readpng(out + "/" + pngname(DOC, "eps", 2)).w, 2480);
    EXPECT_FALSE(fileexists(out + "/" + pngname(DOC, "eps", 1)));
}

// Every dot each page of the stream sends, struck or not.
std::vector<long> sentdots(const printerrun& p, const std::string& stream) {
    std::vector<long> sent;
    auto inlines = [](const std::vector<std::string>& lines) {
        long k = 0;
        for (const std::string& l : lines) k += long(std::count(l.begin(), l.end(), '#'));
        return k;
    };
    if (p.name == std::string("tos")) {
        tosreader rd(stream);
        for (tospage pg; rd.next(pg);) sent.push_back(inlines(pg.lines));
    } else if (p.name == std::string("eps")) {
        epsreader rd(stream);
        for (epspage pg; rd.next(pg);) sent.push_back(inlines(pg.lines));
    } else {
        necreader rd(stream, p.xdpi);
        for (necpage pg; rd.next(pg);) {
            long k = 0;
            for (const auto& l : pg.dots) k += long(std::count(l.begin(), l.end(), 1));
            sent.push_back(k);
        }
    }
    return sent;
}

// epsdrv sends its dots in ESC * 3, where the printer cannot fire a pin in
// neighbouring columns: the preview strikes fewer dots than the stream sends,
// and --stats counts the rest. tshdrv and necdrv leave such dots out of the
// stream themselves: every dot they send is struck.
TEST(Documents, StatsCountTheDotsThePrinterCannotStrike) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string stream = printdoc(p, DOC);
        std::vector<long> sent = sentdots(p, readfile(stream));
        runresult r = dotpreview({"-q", "--stats", "--printer", p.name, stream});
        ASSERT_EQ(r.status, 0) << r.err;
        size_t at = 0;
        for (size_t n = 0; n < sent.size(); n++) {
            long dots = -1, unstruck = -1;
            int page = 0;
            ASSERT_EQ(std::sscanf(r.out.c_str() + at, "page %d: %ld dots, %ld not struck", &page,
                                  &dots, &unstruck),
                      3)
                << r.out;
            EXPECT_EQ(page, int(n + 1));
            EXPECT_EQ(dots + unstruck, sent[n]) << "page " << n + 1;
            bool eps = p.name == std::string("eps");
            EXPECT_EQ(unstruck > 0, eps && sent[n] > 0) << "page " << n + 1 << ": " << unstruck;
            at = r.out.find('\n', at) + 1;
        }
        EXPECT_EQ(at, r.out.size()) << r.out;
    }
}

// A byte of page 2 changed, or the stream cut inside page 2: page 1 is
// written, page 2 is not, and the message names the page and the offset.
TEST(Documents, DamagedStreamOfEachPrinterStopsAtItsOffset) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string good = readfile(printdoc(p, DOC));
        // Where page 2 starts.
        size_t end1 = std::string::npos;
        if (p.name == std::string("tos"))
            end1 = good.find("\033\032I\033G\033L07", 1);
        else
            end1 = good.find('\f') + 1;
        ASSERT_NE(end1, std::string::npos);
        struct damage {
            std::string stream;
            std::string says;
        };
        std::string stray = good;
        stray[end1] = '\x07';
        const damage damages[] = {
            {stray, "offset " + std::to_string(end1) + ": "},
            {good.substr(0, end1 + 2), "truncated"},
        };
        for (const damage& d : damages) {
            std::string dir = tempdir();
            writefile(dir + "/bad.bin", d.stream);
            runresult r = dotpreview({"-q", "--printer", p.name, "bad.bin"}, dir);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("dotpreview: [bad.bin] page 2: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(d.says), std::string::npos) << r.err;
            EXPECT_TRUE(fileexists(dir + "/" + pngname("bad", p.name, 1)));
            EXPECT_FALSE(fileexists(dir + "/" + pngname("bad", p.name, 2)));
        }
    }
}

TEST(CommandLine, HelpDescribesEveryOptionAndPrinter) {
    runresult r = dotpreview({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--printer",
                             "--view",
                             "--dpi",
                             "--dot",
                             "--paper",
                             "--pages",
                             "--pdf",
                             "--stats",
                             "--jobs",
                             "--quiet",
                             "--help",
                             "OUTDIR",
                             "<base>-<ext>-<n>.png",
                             "letter",
                             "a4",
                             "legal",
                             "tos",
                             "eps",
                             "nec180",
                             "0.30 mm",
                             "0.35 mm",
                             "top of form",
                             "Exit status"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(CommandLine, MistakesSayWhatAndExit1) {
    std::string dir = tempdir();
    writefile(dir + "/s.xyz", "");
    writefile(dir + "/s.tos", "");
    struct bad {
        std::vector<std::string> args;
        const char* says;
    };
    const bad bads[] = {
        {{}, "no stream file named"},
        {{"s.xyz"}, "which printer is [s.xyz] for?"},
        {{"--printer", "ibm", "s.xyz"}, "bad value [ibm] for --printer"},
        {{"--view", "ink", "s.tos"}, "bad value [ink] for --view"},
        {{"--dpi", "0", "s.tos"}, "bad value [0] for --dpi"},
        {{"--dpi=5000", "s.tos"}, "bad value [5000] for --dpi"},
        {{"--dot", "x", "s.tos"}, "bad value [x] for --dot"},
        {{"--paper", "a3", "s.tos"}, "bad value [a3] for --paper"},
        {{"--pages", "2-1", "s.tos"}, "bad value [2-1] for --pages"},
        {{"--pages", "1,", "s.tos"}, "bad value [1,] for --pages"},
        {{"--pages", "0", "s.tos"}, "bad value [0] for --pages"},
        {{"--pages"}, "--pages needs a value"},
        {{"--stats=1", "s.tos"}, "--stats takes no value"},
        {{"--colour", "s.tos"}, "unknown option --colour"},
        {{"s.tos", "a", "b"}, "more than a stream file and an output folder"},
        {{"missing.tos"}, "cannot read [missing.tos]: No such file"},
        {{"--printer", "tos", "."}, "cannot read [.]: Is a directory"},
        {{"s.tos"}, "[s.tos] holds 0 pages"},
        {{"s.tos", "nofolder"}, "holds 0 pages"},
    };
    for (const bad& b : bads) {
        runresult r = dotpreview(b.args, dir);
        EXPECT_EQ(r.status, 1) << b.says;
        EXPECT_EQ(r.err.rfind("dotpreview: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
    // An output folder that is not there.
    std::string stream = printdoc(printerruns[0], DOC);
    runresult r = dotpreview({"-q", stream, dir + "/nofolder"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write [" + dir + "/nofolder/" + pngname(DOC, "tos", 1) + "]"),
              std::string::npos)
        << r.err;
}

// Output that cannot be written whole (here a file size limit, as on a full
// disk) is an error, not a short picture passed off as done.
TEST(CommandLine, FullDiskIsAnError) {
    std::string stream = printdoc(printerruns[0], DOC), dir = tempdir();
    for (const std::vector<std::string>& out :
         {std::vector<std::string>{"--pages", "1", stream, "."}, {"--pdf", "all.pdf", stream}}) {
        runopts o;
        o.args = out;
        o.args.insert(o.args.begin(), "-q");
        o.cwd = dir;
        o.fsizelimit = 2000;
        runresult r = runprog(DOTPREVIEW, o);
        EXPECT_EQ(r.status, 1) << out[0];
        EXPECT_NE(r.err.find("dotpreview: cannot write ["), std::string::npos) << r.err;
        EXPECT_FALSE(fileexists(dir + "/" + pngname(DOC, "tos", 1))) << "a half picture left";
        EXPECT_FALSE(fileexists(dir + "/all.pdf")) << "a half PDF left";
    }
}

TEST(CommandLine, StreamFromStandardInputPdfToStandardOutput) {
    std::string stream = readfile(printdoc(printerruns[0], DOC)), dir = tempdir();
    runopts o;
    o.args = {"-q", "--printer", "tos", "--pdf", "-", "-"};
    o.input = stream;
    o.cwd = dir;
    runresult r = runprog(DOTPREVIEW, o);
    ASSERT_EQ(r.status, 0) << r.err;
    writefile(dir + "/out.pdf", r.out);
    EXPECT_EQ(squeeze(pdfinfo(dir + "/out.pdf", "Pages:")), "3|");
    o.args = {"-q", "--printer", "tos", "--pages", "1", "-", "."};
    r = runprog(DOTPREVIEW, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fileexists(dir + "/stdin-tos-1.png"));
}

}   // namespace
