// A page printed behind the drawing of the next (the output a regular file)
// is the page printed in line (the output a pipe, which is never written
// behind): real documents of many pages and fonts, and one whose page is
// begun twice, so that the drawing clears twice while the page before it may
// still be printing.
#include <string>
#include <vector>

#include "tests/programs/progfix.h"
#include "tests/support/dviwriter.h"

namespace {

const int32_t inch = 4736287;   // scaled points

std::string twicebegun() {
    dviwriter d;
    d.bop({1});
    for (int k = 0; k < 60; ++k)
        d.push().down(inch / 8 * k).right(k * 9000).setrule(inch / 30, 6 * inch).pop();
    d.eop();
    d.bop({2}).push().down(3 * inch).setrule(inch / 10, inch).pop();
    d.bop({3}).push().down(4 * inch).setrule(inch / 10, 2 * inch).pop().eop();
    d.bop({4}).push().down(5 * inch).setrule(inch / 10, 3 * inch).pop().eop();
    return d.post().bytes();
}

std::string streamname(const std::string& prog) {
    return std::string(prog) == "necdrv" ? "printer.out" : "doc." + outext(prog);
}

// The same run with the stream going to a FIFO that cat copies to a file.
std::string piped(const std::string& prog, const std::string& dir) {
    std::string out = streamname(prog);
    std::string cmd = "cd '" + dir + "' && rm -f " + out + " && mkfifo " + out + " && { cat " +
                      out + " > piped.out & } && env -u DVIHELP -u TEXINPUTS" +
                      " -u FONTLIST -u EPSBMAP TEXFONTS='" + testdata("fonts") +
                      "/' NECPRINTER=" + out + " " + progpath(prog) +
                      " -q doc >/dev/null 2>&1; echo $?; wait";
    std::string status = shellout(cmd);
    return status == "0\n" ? readfile(dir + "/piped.out") : "status " + status;
}

TEST(Behind, FileStreamIsThePipeStream) {
    std::vector<std::string> docs = {readfile(testdata("docs/tsh_pages.dvi")),
                                     readfile(testdata("docs/front_article.dvi")),
                                     readfile(testdata("docs/fonts_many.dvi")), twicebegun()};
    for (const char* prog : progs) {
        for (size_t k = 0; k < docs.size(); ++k) {
            std::string dir = tempdir();
            writefile(dir + "/doc.dvi", docs[k]);
            runopts o;
            o.env["TEXFONTS"] = testdata("fonts") + "/";
            ASSERT_EQ(rundrv(prog, {"-q", "doc"}, dir, o).status, 0) << prog << " doc " << k;
            std::string file = readfile(dir + "/" + streamname(prog));
            EXPECT_TRUE(piped(prog, dir) == file) << prog << " doc " << k;
        }
    }
}

}   // namespace
