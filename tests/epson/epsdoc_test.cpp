// A real document made by TeX, printed by epsdrv with METAFONT's fonts at
// 240 dpi: the stream, read back dot for dot, is the page bitmap that the
// same document draws, and its first rule lies where TeX put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "backends/epson/devhooks.h"
#include "core/base/dvistate.h"
#include "core/dvi/dviopen.h"
#include "core/dvi/postamble.h"
#include "core/front/defaults.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "core/render/page.h"
#include "tests/epson/epsfix.h"
#include "tests/support/runprog.h"
#include "tools/decode/epsdecode.h"

using namespace epson;

namespace {

// The document made by TeX from its source, in a new directory.
std::string maketex(const std::string& name) {
    std::string d = tempdir();
    writefile(d + "/" + name + ".tex", readfile(srcpath("tests/data/docs/" + name + ".tex")));
    std::string cmd = "cd '" + d + "' && tex -interaction=nonstopmode -halt-on-error " + name +
                      ".tex > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return "";
    return d + "/" + name + ".dvi";
}

// The page count as dvitype states it.
int dvitypepages(const std::string& dvi) {
    std::string out = shellout("dvitype '" + dvi + "' 2>/dev/null");
    size_t at = out.find("totalpages=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 11);
}

// The document drawn in this process, page by page: each page's bitmap read
// after the page is done (printing leaves the bitmap as it was).
std::vector<std::vector<std::string>> drawpages(const std::string& dvi) {
    int fd = open("/dev/null", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    setenv("TEXFONTS", (testdata("fonts") + "/").c_str(), 1);
    setdefs();
    sw.quiet = true;
    fmtranks(sw.fmtorder.c_str());
    dviinit(dvi.c_str());
    devsetup();
    readpost();
    std::vector<std::vector<std::string>> pages;
    for (int k = 0; k < dv.totpages; k++) {
        pageended(prtpage(dv.bopaddr[k]));   // printed as the page sequencer prints it
        pages.push_back(bitmaplines());
    }
    dviterm();
    return pages;
}

struct run {
    int first = -1, len = 0;
};

// The one run of dots on a line, or none when the line has zero or several.
run onerun(const std::string& line) {
    run r;
    size_t a = line.find('#');
    if (a == std::string::npos) return r;
    size_t b = line.find('.', a);
    if (b == std::string::npos) b = line.size();
    if (line.find('#', b) != std::string::npos) return r;
    r.first = (int)a;
    r.len = (int)(b - a);
    return r;
}

TEST(EpsDoc, StreamIsTheDrawnBitmapOfEveryPage) {
    std::string src = maketex("eps_doc");
    ASSERT_NE(src, "") << "tex could not make the document";
    std::string a = tempdir(), b = tempdir();
    writefile(a + "/eps_doc.dvi", readfile(src));
    writefile(b + "/eps_doc.dvi", readfile(src));

    runopts o;
    o.args = {a + "/eps_doc.dvi"};
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    runresult r = runprog("epsdrv", o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
    std::string stream = readfile(a + "/eps_doc.eps");
    epsdoc doc = epsdecode(stream);
    ASSERT_EQ(doc.error, "");
    int pages = dvitypepages(src);
    ASSERT_GE(pages, 2);
    ASSERT_EQ((int)doc.pages.size(), pages);

    std::vector<std::vector<std::string>> drawn = drawpages(b + "/eps_doc.dvi");
    ASSERT_EQ((int)drawn.size(), pages);
    EXPECT_EQ(readfile(b + "/eps_doc.eps"), stream)
        << "the run and this process printed differently";
    for (int k = 0; k < pages; k++) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        EXPECT_NE(drawn[k], expectlines({})) << "nothing drawn";
        EXPECT_EQ(epsdiff(drawn[k], doc.pages[k].lines), "");
    }

    // Page 1 begins with a rule 4in wide (960 columns) and 2pt high (6 of
    // the 216-per-inch lines), its top 1in + 8pt down and its left edge 1in
    // in, so near paper line 239 (page line 240) and at column 240.
    const std::vector<std::string>& p1 = doc.pages[0].lines;
    size_t top = 0;
    while (top < p1.size() && p1[top].find('#') == std::string::npos) top++;
    ASSERT_LT(top, p1.size());
    EXPECT_NEAR((int)top, 239, 3);
    run first = onerun(p1[top]);
    EXPECT_NEAR(first.first, 240, 1);
    EXPECT_NEAR(first.len, 960, 1);
    size_t rows = 0;
    while (top + rows < p1.size() && onerun(p1[top + rows]).first == first.first &&
           onerun(p1[top + rows]).len == first.len)
        rows++;
    EXPECT_EQ(rows, 6u);
    EXPECT_EQ(p1[top + rows].find('#'), std::string::npos) << "a gap must follow the rule";
}

}   // namespace
