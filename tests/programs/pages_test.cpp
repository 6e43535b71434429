// Which pages are printed, and in which order, as the progress line shows.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/programs/progfix.h"
#include "tests/support/dviwriter.h"
#include "tools/decode/tosdecode.h"

namespace {

std::string tenpages(const std::string& dir, int n = 10) {
    dviwriter d;
    for (int k = 1; k <= n; ++k) d.bop({10 * k}).eop();
    d.post();
    std::string name = "doc" + std::to_string(n);
    d.save(dir + "/" + name + ".dvi");
    return name;
}

// epsdrv marks each printed page with a "p" inside its brackets.
std::string marked(const std::string& prog, std::string line) {
    if (prog != "epsdrv") return line;
    for (size_t at = 0; (at = line.find("}]", at)) != std::string::npos; at += 3)
        line.replace(at, 2, "}p]");
    return line;
}

// The progress line: everything after the magnification line, up to [OK].
std::string progress(const runresult& r) {
    size_t at = r.err.find("magnification]\r\n");
    size_t end = r.err.find(" [OK]\r\n");
    if (at == std::string::npos || end == std::string::npos) return "<" + r.err + ">";
    at += 16;
    return r.err.substr(at, end - at);
}

struct selcase {
    std::vector<std::string> args;
    int npages;
    std::string want;
};

TEST(pages, SelectedOnceInFileOrderOrReversed) {
    const selcase cases[] = {
        {{},
         10,
         "[1{10}] [2{20}] [3{30}] [4{40}] [5{50}] [6{60}] [7{70}] [8{80}] [9{90}] [10{100}] "},
        {{"-b"}, 4, "[4{40}] [3{30}] [2{20}] [1{10}] "},
        {{"-o2:3", "-o3:5"}, 10, "[2{20}] [3{30}] [4{40}] [5{50}] "},
        {{"-o5", "-o2"}, 10, "[2{20}] [5{50}] "},
        {{"-o-2:-1"}, 10, "[9{90}] [10{100}] "},
        {{"-o2:32767"}, 3, "[2{20}] [3{30}] "},   // 32767: to the end, whatever the length
        {{"-o1:10:3"}, 10, "[1{10}] [4{40}] [7{70}] [10{100}] "},
        {{"-o1:10:3", "-b"}, 10, "[10{100}] [7{70}] [4{40}] [1{10}] "},
        {{"-o3:7", "-c5"}, 10, "[3{30}] [4{40}] [5{50}] [6{60}] [7{70}] "},
    };
    for (const char* prog : progs)
        for (const auto& c : cases) {
            std::string dir = tempdir();
            std::vector<std::string> args = c.args;
            args.insert(args.begin(),
                        tenpages(dir, c.npages));   // switches after the name count too
            runresult r = rundrv(prog, args, dir);
            std::string label = std::string(prog);
            for (const auto& a : c.args) label += " " + a;
            EXPECT_EQ(r.status, 0) << label;
            EXPECT_EQ(progress(r), marked(prog, c.want)) << label;
        }
}

// A page asked for and not in the document is named with the page count
// (status 2); when nothing at all is left to print, the run stops (1).
struct askcase {
    std::vector<std::string> args;
    int status;
    std::string printed, said;
};

TEST(pages, PagesNotInTheDocumentAreNamed) {
    const std::string none = "No page of [doc5.dvi] is selected: it has 5 pages";
    const askcase cases[] = {
        {{"-o9"}, 1, "", "-o9: no such page in [doc5.dvi], which has 5 pages"},
        {{"-o-9"}, 1, "", "-o-9: no such page in [doc5.dvi], which has 5 pages"},
        {{"-o0"}, 1, "", "-o0: no such page in [doc5.dvi], which has 5 pages"},
        {{"-o3:9"},
         2,
         "[3{30}] [4{40}] [5{50}] ",
         "-o3:9: pages 6 to 9 are not in [doc5.dvi], which has 5 pages"},
        {{"-o-7:2"},
         2,
         "[1{10}] [2{20}] ",
         "-o-7:2: pages -1 to 0 are not in [doc5.dvi], which has 5 pages"},
        {{"-o1:99:4"},
         2,
         "[1{10}] [5{50}] ",
         "-o1:99:4: pages 9 to 97 are not in [doc5.dvi], which has 5 pages"},
        {{"-o5:2"}, 1, "", "-o5:2 selects no page: its last page comes before its first"},
        {{"-o2", "-o5:2"},
         2,
         "[2{20}] ",
         "-o5:2 selects no page: its last page comes before its first"},
    };
    for (const char* prog : progs)
        for (const auto& c : cases) {
            std::string dir = tempdir();
            std::vector<std::string> args = c.args;
            args.insert(args.begin(), tenpages(dir, 5));
            runresult r = rundrv(prog, args, dir);
            std::string label = std::string(prog) + " " + c.args.back();
            EXPECT_EQ(r.status, c.status) << label << "\n" << r.err;
            EXPECT_NE(r.err.find("dvifile():  " + c.said + "\r\n"), std::string::npos)
                << label << "\n"
                << r.err;
            EXPECT_NE(readfile(dir + "/doc5.err").find(c.said), std::string::npos) << label;
            // The warnings come before the first page.
            std::string shown = progress(r), want = marked(prog, c.printed);
            if (c.status == 2) {
                EXPECT_GE(shown.size(), want.size()) << label;
                EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), want.size())), want)
                    << label;
            }
            EXPECT_EQ(r.err.find(none) != std::string::npos, c.status == 1) << label;
        }
}

TEST(pages, NegativeRangesFollowTheFirstFile) {
    std::string dir = tempdir();
    std::string ten = tenpages(dir, 10), twelve = tenpages(dir, 12);
    runresult r = rundrv("tshdrv", {"-o-2:-1", ten, twelve}, dir);
    EXPECT_EQ(r.status, 0);
    // Pages 9 and 10 of both files, not 11 and 12 of the second.
    size_t second = r.err.find("[Input from DVI file doc12.dvi]");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(r.err.find("[9{90}] [10{100}]  [OK]\r\n[Input from DVI file doc12.dvi]"),
              std::string::npos);
    EXPECT_NE(r.err.find("[9{90}] [10{100}]  [OK]\r\n", second), std::string::npos);
}

// More pages than the table once held: every one is printed, each with
// its own rule, and nothing is said about a full table.
TEST(pages, FifteenHundredPagesAllPrinted) {
    std::string dir = tempdir();
    dviwriter d;
    const int n = 1500;
    for (int k = 1; k <= n; ++k)
        d.bop({k}).down(65536 * (k % 50) * 10).putrule(65536 * 2, 65536 * 20).eop();
    d.post();
    d.save(dir + "/many.dvi");
    runresult r = rundrv("tshdrv", {"many"}, dir);
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 400);
    EXPECT_EQ(r.err.find("Page table full"), std::string::npos);
    EXPECT_NE(r.err.find("[1{1}] [2{2}] "), std::string::npos);
    EXPECT_NE(r.err.find("[1500{1500}]  [OK]"), std::string::npos);
    tosdoc doc = tosdecode(readfile(dir + "/many.tos"));
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.pages.size(), (size_t)n);
    // Each page's rule stands where its own page put it: 10pt lower for
    // each step of k mod 50, the same on pages 50 apart.
    auto firstink = [&](int k) {
        const tospage& pg = doc.pages[k - 1];
        for (int line = 0; line < (int)pg.lines.size(); ++line)
            if (pg.lines[line].find('#') != std::string::npos) return line;
        return -1;
    };
    for (int k = 51; k <= n; ++k) ASSERT_EQ(firstink(k), firstink(k - 50)) << "page " << k;
    for (int k = 1; k < 49; ++k) EXPECT_GT(firstink(k + 1), firstink(k) + 20) << "page " << k;
}

TEST(pages, QuietRunPrintsNothing) {
    std::string dir = tempdir();
    runresult r = rundrv("necdrv", {"-q", "-o2", tenpages(dir, 3)}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}   // namespace
