// A LaTeX document with fonts made by METAFONT, through each program.
#include <string>
#include <vector>

#include "tests/programs/progfix.h"
#include "tests/support/dvitypelisting.h"

namespace {

std::string dvitype(const std::string& dvi) {
    runopts o;
    o.args = {dvi};
    return runprog("/usr/bin/dvitype", o).out;
}

// The page count as dvitype states it independently.
int dvitypepages(const std::string& listing) {
    // The 11 added to the position is the length of "totalpages=", so stoi starts at the number
    // itself and stops at the first character that is not a digit. A listing without the word
    // gives -1, which can't pass for a page count.
    size_t at = listing.find("totalpages=");
    return at == std::string::npos ? -1 : std::stoi(listing.substr(at + 11));
}

// LaTeX puts its back end's header \special on the first page; dvitype
// shows it as xxx 'text'. It is taken up without a word.
std::string firstspecial(const std::string& listing) {
    // The 5 added below steps over xxx, the space and the opening quote. The text then runs to the
    // next quote, so a special that itself holds a quote would come back cut short.
    size_t at = listing.find("xxx '");
    if (at == std::string::npos) return "";
    at += 5;
    return listing.substr(at, listing.find('\'', at) - at);
}

class article : public ::testing::TestWithParam<const char*> {
protected:
    std::string dir = tempdir();
    std::string prog = GetParam();
    std::string listing;
    runopts fonts() {
        runopts o;
        o.env["TEXFONTS"] = testdata("fonts") + "/";
        return o;
    }
    void SetUp() override {
        writefile(dir + "/front_article.dvi", readfile(testdata("docs/front_article.dvi")));
        listing = dvitype(dir + "/front_article.dvi");
        ASSERT_EQ(firstspecial(listing).rfind("header=", 0), 0u);
    }
};

TEST_P(article, ReportsFilesPagesAndMagnification) {
    int npages = dvitypepages(listing);
    ASSERT_EQ(npages, 5);
    runresult r = rundrv(prog, {"front_article"}, dir, fonts());
    EXPECT_EQ(r.status, 0) << r.err;
    std::string p = prog == "epsdrv" ? "p" : "";
    EXPECT_EQ(r.err,
              banner(prog) +
                  "[Input from DVI file front_article.dvi]\r\n[Output on file front_article." +
                  outext(prog) + "]\r\n[" + std::to_string(npages) + " pages]\r\n[" +
                  std::to_string(basemag(prog)) + " magnification]\r\n" +
                  // Roman front pages, then arabic ones from 1.
                  "[1{1}" + p + "] [2{2}" + p + "] [3{1}" + p + "] [4{2}" + p + "] [5{3}" + p +
                  "]  [OK]\r\n");
    EXPECT_TRUE(fileexists(dir + "/front_article." + outext(prog)));
    EXPECT_FALSE(fileexists(dir + "/front_article.err"));
    std::string printed =
        readfile(prog == "necdrv" ? dir + "/printer.out" : dir + "/front_article." + outext(prog));
    EXPECT_GT(printed.size(), 1000u);
}

// Only warnings are shown with -q: this article has none.
TEST_P(article, QuietShowsNothingAndStillPrints) {
    runresult r = rundrv(prog, {"-q", "front_article.dvi"}, dir, fonts());
    EXPECT_EQ(r.status, 0);
    std::string p = prog == "epsdrv" ? "p" : "";
    EXPECT_EQ(r.err, p + p + p + p + p);
    EXPECT_TRUE(fileexists(dir + "/front_article." + outext(prog)));
}

// The characters each page of the listing sets lower than `inches` below
// the DVI origin (dvitype's 300 dots per inch).
std::vector<int> charsbelow(const std::string& listing, double inches) {
    std::vector<int> below;
    long vv = 0;
    for (const std::string& line : listinglines(listing)) {
        if (line.find("beginning of page") != std::string::npos) below.push_back(0);
        if (line.rfind("level ", 0) == 0 && line.find(",vv=") != std::string::npos)
            vv = numafter(line, ",vv=");
        if (line.find("vv:=") != std::string::npos) vv = numafter(line, "vv:=");
        if (!below.empty() && line.find(": setchar") != std::string::npos && vv / 300.0 > inches)
            below.back()++;
    }
    return below;
}

// A -y offset of 3.5 inches pushes the page numbers (8.8 inches below the
// origin) off every program's 11-inch page (tshdrv's text is set at 166.6
// dpi on its 180-dpi page: 8.1 inches of it fit below the offset), and the
// text, at the top, stays on: the run prints every page and ends with the
// count and the pages, in the log too, and status 2; -d32 still names each
// character.
TEST_P(article, OffsetPushingTheLastLinesOffIsCounted) {
    std::vector<int> below = charsbelow(listing, 7.0);
    ASSERT_EQ(below.size(), 5u);
    EXPECT_EQ(charsbelow(listing, 8.5), below);   // the page numbers alone are that low
    int n = 0;
    for (int k : below) {
        EXPECT_GT(k, 0) << "a page without a page number?";
        n += k;
    }
    std::string line = std::to_string(n) + " characters fell off the page: pages 1-5\r\n";
    runresult r = rundrv(prog, {"-q", "-y3.5in", "front_article"}, dir, fonts());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("\r\n" + line), std::string::npos) << r.err;
    EXPECT_NE(readfile(dir + "/front_article.err").find(line), std::string::npos);
    std::string printed =
        readfile(prog == "necdrv" ? dir + "/printer.out" : dir + "/front_article." + outext(prog));
    EXPECT_GT(printed.size(), 1000u);

    r = rundrv(prog, {"-d32", "-y3.5in", "front_article"}, dir, fonts());
    EXPECT_EQ(r.status, 2) << r.err;
    int traced = 0;
    for (size_t at = r.err.find("] off page.\r\n"); at != std::string::npos;
         at = r.err.find("] off page.\r\n", at + 1))
        traced++;
    EXPECT_EQ(traced, n) << r.err;

    // Without the offset nothing falls off.
    r = rundrv(prog, {"-q", "front_article"}, dir, fonts());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("fell off"), std::string::npos) << r.err;
}

// An offset that lifts the first lines over the top edge: glyphs cut by
// the edge keep what lies on the page and are counted, and every page after
// them still prints (epsdrv's page once refused such a glyph and ended the
// run there, the pages after it lost).
TEST_P(article, GlyphsCutByTheTopEdgeAreCountedAndTheRunGoesOn) {
    runresult r = rundrv(prog, {"-l", "-y-0.8in", "front_article"}, dir, fonts());
    EXPECT_EQ(r.status, 2) << r.err;
    std::string p = prog == "epsdrv" ? "p" : "";
    EXPECT_NE(r.err.find("[1{1}" + p + "] [2{2}" + p + "] [3{1}" + p + "] [4{2}" + p + "] [5{3}" +
                         p + "]  [OK]\r\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("fell off the page: pages 1-5\r\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(programs, article, ::testing::Values("tshdrv", "epsdrv", "necdrv"));

}   // namespace
