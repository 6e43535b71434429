// A LaTeX document with fonts made by METAFONT, through each program.
#include <string>

#include "tests/programs/progfix.h"

namespace {

std::string dvitype(const std::string& dvi) {
    runopts o;
    o.args = {dvi};
    return runprog("/usr/bin/dvitype", o).out;
}

// The page count as dvitype states it independently.
int dvitypepages(const std::string& listing) {
    size_t at = listing.find("totalpages=");
    return at == std::string::npos ? -1 : std::stoi(listing.substr(at + 11));
}

// LaTeX puts its back end's header \special on the first page; dvitype
// shows it as xxx 'text'. It is taken up without a word.
std::string firstspecial(const std::string& listing) {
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

INSTANTIATE_TEST_SUITE_P(programs, article, ::testing::Values("tshdrv", "epsdrv", "necdrv"));

}   // namespace
