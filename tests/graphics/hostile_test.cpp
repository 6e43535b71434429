// What a picture cannot do: PostScript that loops, writes, deletes, reads
// files or opens pipes is stopped at its page, the pages after it print;
// figures that cannot be drawn (missing, not a file, a command) are named,
// nothing is run, and the run ends with status 2. Ghostscript is started
// once per run, and not at all for a document without pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/graphics/gfxfix.h"

namespace {

// A solid square inch: at the Epson's 240 x 216 dpi about 51840 dots, far more than a line of
// text, so a dot count tells whether it was drawn.
const char* const boxeps = R"(%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 72 72
0 0 72 72 rectfill
)";

const gfxprinter& epson() { return gfxprinters[1]; }

// Each call fills one page, so the order of the calls fixes the page numbers the messages are
// checked for. The special passes through TeX, which expands macros in it.
std::string page(const std::string& text, const std::string& special) {
    return text + "\\special{" + special + "}\n\\newpage\n";
}

// The box goes on a page of its own after the caller's, so a document has one page more than
// page() calls. \makeatletter lets the specials use \@percentchar.
std::string doc(const std::string& pages) {
    return "\\documentclass{article}\\pagestyle{empty}\\makeatletter\n"
           "\\usepackage{graphicx}\\begin{document}\n" +
           pages + "\\includegraphics{box.eps}\n\\end{document}\n";
}

// The dots of the one-inch box of the last page: it is drawn.
long boxdots(const printed& r) {
    return r.pages.empty() ? 0 : dotsin(r.pages.back(), r.cols, 0, 0, r.cols, r.lines);
}

// Five bad pictures and then a good one: the box on page 6 shows that the run still draws after a
// time-out and four refusals. The files at stake lie in a folder apart from the document's, hence
// the full paths in the specials.
TEST(hostile, StoppedAtItsPageThePagesAfterPrint) {
    std::string dir = tempdir();
    std::string pages =
        page("Loops.", "ps: {} loop") + page("Deletes.", "ps: (" + dir + "/victim) deletefile") +
        page("Writes.", "ps: (" + dir + "/written) (w) file (x) writestring") +
        page("Reads.", "ps: (/etc/passwd) (r) file 99 string readstring pop show") +
        page("Pipes.", "ps: (\\@percentchar pipe\\@percentchar touch " + dir + "/piped) (w) file");
    writefile(dir + "/victim", "still here");
    std::string d = makelatex("hostile", doc(pages), {{"box.eps", boxeps}});
    // A short limit keeps the endless loop from holding up the test; the message checked below
    // quotes the same 2 s.
    printed r = printwith(epson(), d, "hostile", {"-eGSTIMEOUT=2"});
    EXPECT_EQ(r.run.status, 2) << r.run.err;
    ASSERT_EQ(r.pages.size(), 6u);
    // 36000 dots, well under the 51840 of the full box, leaves room for rounding at its edges but
    // not for a missing box.
    EXPECT_GT(boxdots(r), 200L * 180L);
    EXPECT_EQ(readfile(dir + "/victim"), "still here");
    EXPECT_FALSE(fileexists(dir + "/written"));
    EXPECT_FALSE(fileexists(dir + "/piped"));
    EXPECT_NE(r.run.err.find("passed its time limit of 2 s -- not drawn on page 1"),
              std::string::npos)
        << r.run.err;
    // Deleting is refused as an I/O error, the rest as file access.
    const char* const refusals[] = {"PostScript error /ioerror -- not drawn on page 2",
                                    "PostScript error /invalidfileaccess -- not drawn on page 3",
                                    "PostScript error /invalidfileaccess -- not drawn on page 4",
                                    "PostScript error /invalidfileaccess -- not drawn on page 5"};
    for (const char* refusal : refusals)
        EXPECT_NE(r.run.err.find(refusal), std::string::npos) << refusal << "\n" << r.run.err;
    // Pictures given as bare PostScript have no file name, so the count line calls them graphics.
    EXPECT_NE(r.run.err.find("5 pictures could not be drawn: graphics on page 1, graphics on "
                             "page 2, graphics on page 3, graphics on page 4, graphics on page 5"),
              std::string::npos)
        << r.run.err;
}

struct lostcase {
    const char* special;
    const char* why;    // the warning's words
    const char* name;   // as the count line names it
};

TEST(hostile, FiguresNotDrawnAreNamedAndNothingIsRun) {
    std::string dir = tempdir();
    // The order here is the page order: case i is on page i + 1. The backquoted names are commands
    // in dvips's convention, tried both with quotes around them and without, and with the keyword
    // in either spelling.
    const lostcase cases[] = {
        {"psfile=missing.eps", "missing.eps not found", "missing.eps"},
        {"psfile=afolder", "afolder is not a regular file", "afolder"},
        {"psfile=\"`touch ran`\"", "`touch ran` is a command: refused, nothing is run",
         "`touch ran`"},
        {"PSfile=`touch ran too` llx=0 lly=0 urx=72 ury=72",
         "`touch ran too` is a command: refused, nothing is run", "`touch ran too`"},
    };
    std::string pages;
    for (const lostcase& c : cases) pages += page("Figure.", c.special);
    // The folder named afolder can be made only now that d exists, and must be there before the
    // driver runs, or that case would be one more missing file.
    std::string d = makelatex("lost", doc(pages), {{"box.eps", boxeps}});
    ::mkdir((d + "/afolder").c_str(), 0700);
    printed r = printwith(epson(), d, "lost");
    EXPECT_EQ(r.run.status, 2) << r.run.err;
    ASSERT_EQ(r.pages.size(), 5u);
    EXPECT_GT(boxdots(r), 200L * 180L);
    EXPECT_FALSE(fileexists(d + "/ran"));
    EXPECT_FALSE(fileexists(d + "/ran too"));
    // Builds the whole count line as one string, so that the order and the commas are checked too:
    // it begins "4 pictures could not be drawn: missing.eps on page 1, afolder on page 2".
    std::string line = "4 pictures could not be drawn:";
    for (size_t i = 0; i < 4; ++i) {
        std::string want =
            std::string(cases[i].why) + " -- not drawn on page " + std::to_string(i + 1);
        EXPECT_NE(r.run.err.find(want), std::string::npos) << want << "\n" << r.run.err;
        line += std::string(i ? ", " : " ") + cases[i].name + " on page " + std::to_string(i + 1);
    }
    EXPECT_NE(r.run.err.find(line), std::string::npos) << line << "\n" << r.run.err;
}

// A gs ahead of the real one on PATH that notes each start.
std::string countinggs(const std::string& dir) {
    std::string bin = dir + "/bin";
    ::mkdir(bin.c_str(), 0700);
    // The real gs is looked up before the new PATH is in use and called by its full path; by name
    // alone the script would find itself and start over without end.
    std::string real = shellout("command -v gs");
    while (!real.empty() && real.back() == '\n') real.pop_back();
    // exec puts gs in the script's own process, with the same pipes and process id, and "$@" hands
    // over the arguments unchanged.
    writefile(bin + "/gs",
              "#!/bin/sh\necho started >> '" + dir + "/starts'\nexec '" + real + "' \"$@\"\n");
    ::chmod((bin + "/gs").c_str(), 0700);
    return bin + ":" + std::getenv("PATH");
}

// The document is named twice on one command line, eight pages with a picture on each, and must
// still leave a single line in the starts file. That file is then removed, so that the run on
// plain text is judged by whether it comes back.
TEST(hostile, GhostscriptStartsOncePerRunAndOnlyForPictures) {
    std::string pages;
    for (int i = 0; i < 3; ++i) pages += page("Figure.", "psfile=box.eps");
    std::string d = makelatex("three", doc(pages), {{"box.eps", boxeps}});
    writefile(d + "/plain.ltx", "\\documentclass{article}\\begin{document}Text.\\end{document}\n");
    ASSERT_EQ(std::system(("cd '" + d + "' && latex plain.ltx > /dev/null 2>&1").c_str()), 0);
    runopts o;
    o.args = {"-q", "three", "three"};
    o.cwd = d;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["EPSBMAP"] = d + "/BMAP.TMP";
    o.env["PATH"] = countinggs(d);
    runresult r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readfile(d + "/starts"), "started\n");
    ::unlink((d + "/starts").c_str());
    // The other options stay as they were, the counting gs on PATH among them.
    o.args = {"-q", "plain"};
    r = runprog("epsdrv", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fileexists(d + "/starts"));
}

TEST(hostile, WithoutGhostscriptTheTextPrints) {
    std::string d =
        makelatex("nogs", doc(page("Figure.", "psfile=box.eps")), {{"box.eps", boxeps}});
    ::mkdir((d + "/empty").c_str(), 0700);
    // PATH holds an empty folder and nothing else, so no gs can be found there.
    printed r = printwith(epson(), d, "nogs", {}, {{"PATH", d + "/empty"}});
    EXPECT_EQ(r.run.status, 2) << r.run.err;
    EXPECT_NE(r.run.err.find("box.eps: Ghostscript could not be started -- not drawn on page 1"),
              std::string::npos)
        << r.run.err;
    // Two pictures are lost: the one page() put on page 1 and the box that doc() adds on page 2.
    EXPECT_NE(r.run.err.find("2 pictures could not be drawn: box.eps on page 1, box.eps on page 2"),
              std::string::npos)
        << r.run.err;
    ASSERT_EQ(r.pages.size(), 2u);
    // The word "Figure." and nothing of the box.
    long text = dotsin(r.pages[0], r.cols, 0, 0, r.cols, r.lines);
    // Above 100 the word was printed; below 3000 no box was, as that alone would bring some 50000
    // dots.
    EXPECT_GT(text, 100);
    EXPECT_LT(text, 3000);
}

}   // namespace
