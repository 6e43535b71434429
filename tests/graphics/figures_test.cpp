// Figures as a LaTeX user makes them (an EPS file through graphicx, TikZ,
// PSTricks, boxes in colour with white text on them), printed by each program and compared dot for dot with the
// page dvips and Ghostscript make of the same document at the printer's
// dots: the pictures and the text around them land on the same dots, give
// or take one.
#include <gtest/gtest.h>

#include "tests/graphics/gfxfix.h"

namespace {

// Our page against dvips's: as much ink, give or take inktol of it, and
// every dot with its counterpart within one dot, but for the one in a
// hundred that dvips rounds to another place (text it sets at a fraction of
// a dot).
void expectdvipsdots(const dotmatch& m, double inktol, const std::string& page) {
    EXPECT_NEAR((double)m.ours, (double)m.theirs, inktol * (double)m.theirs) << page;
    EXPECT_LE(m.oursalone, m.ours / 100) << page << m.where;
    EXPECT_LE(m.theirsalone, m.theirs / 100) << page << m.where;
}

// The one page of document name in dir, printed by p and by dvips + gs,
// matched dot for dot; our run's message text in err.
void onepage(const gfxprinter& p, const std::string& dir, const std::string& name, dotmatch& m,
             std::string* err = nullptr) {
    printed ours = printwith(p, dir, name);
    ASSERT_EQ(ours.run.status, 0) << ours.run.err;
    if (err != nullptr) *err = ours.run.err;
    ASSERT_EQ(ours.pages.size(), 1u);
    std::vector<std::vector<uint8_t>> ref = viadvips(p, dir, name, ours.cols, ours.lines);
    ASSERT_EQ(ref.size(), 1u);
    m = matchdots(ours.pages[0], ref[0], ours.cols, ours.lines);
}

// Lines, a filled circle and a grey fill, in a 2 x 1 inch box.
const char* const ploteps = R"(%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 144 72
newpath 0 0 moveto 144 72 lineto 2 setlinewidth stroke
newpath 36 36 20 0 360 arc fill
0.5 setgray 80 10 50 40 rectfill
0 setgray 0 0 144 72 rectstroke
showpage
)";

struct figdoc {
    const char* name;
    const char* source;
};

const figdoc figdocs[] = {
    {"epsfig", R"(\documentclass{article}
\usepackage{graphicx}
\pagestyle{empty}
\begin{document}
Text above the figure.

\includegraphics{plot.eps}

\includegraphics[angle=30,scale=0.7]{plot.eps}\quad
\includegraphics[width=3in,height=0.5in]{plot.eps}

Text below the figures.
\end{document}
)"},
    {"tikzpic", R"(\documentclass{article}
\usepackage{tikz}
\pagestyle{empty}
\begin{document}
A TikZ picture:

\begin{tikzpicture}
\draw[thick] (0,0) -- (4,2) -- (4,0) -- cycle;
\draw (2,3) circle (0.8);
\shade[left color=white, right color=black] (5,0) rectangle (8,2);
\fill[gray] (0,3) rectangle (1,4);
\node[draw] at (6.5,3.5) {Node text};
\end{tikzpicture}

Text after it.
\end{document}
)"},
    {"pstpic", R"(\documentclass{article}
\usepackage{pstricks}
\pagestyle{empty}
\begin{document}
A PSTricks picture:

\begin{pspicture}(0,0)(6,3)
\psline[linewidth=1pt](0,0)(6,3)
\pscircle*(1.5,1.5){0.7}
\psframe[fillstyle=solid,fillcolor=lightgray](3,0.5)(5.5,2.5)
\rput(4.25,1.5){Framed}
\end{pspicture}

Text after it.
\end{document}
)"},
    {"colorbox", R"(\documentclass{article}
\usepackage{xcolor}
\pagestyle{empty}
\begin{document}
Plain text above the boxes.

\colorbox{lightgray}{Text on a light grey box}

\fcolorbox{black}{gray}{\color{white}White text on a dark box}

\noindent\textcolor{blue}{\rule{2in}{0.3in}}
\end{document}
)"},
};

struct figcase {
    const gfxprinter* p;
    const figdoc* doc;
};

std::vector<figcase> figcases() {
    std::vector<figcase> v;
    for (const gfxprinter& p : gfxprinters)
        for (const figdoc& d : figdocs) v.push_back({&p, &d});
    return v;
}

class figures : public ::testing::TestWithParam<figcase> {};

TEST_P(figures, LandOnDvipssDotsWithTheirText) {
    const gfxprinter& p = *GetParam().p;
    const figdoc& d = *GetParam().doc;
    std::string dir = makelatex(d.name, d.source, {{"plot.eps", ploteps}});
    dotmatch m;
    std::string err;
    ASSERT_NO_FATAL_FAILURE(onepage(p, dir, d.name, m, &err));
    EXPECT_EQ(err.find("not implemented"), std::string::npos) << err;
    // The page holds much more than its text: the pictures are drawn.
    EXPECT_GT(m.ours, 3000);
    // The ink may differ by the edges of the glyphs that white text clears
    // out of a halftone; the lone dots are mostly text that a picture moves
    // (a node's), which dvips places at a fraction of a dot.
    expectdvipsdots(m, 0.05, "");
}

std::string casename(const ::testing::TestParamInfo<figcase>& i) {
    return std::string(i.param.p->name) + "_" + i.param.doc->name;
}

INSTANTIATE_TEST_SUITE_P(printers, figures, ::testing::ValuesIn(figcases()), casename);

}   // namespace

namespace {

// A figure taller than most: a page of its own height.
const char* const talleps = R"(%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 100 300
newpath 0 0 moveto 100 300 lineto 2 setlinewidth stroke
0.3 setgray 10 10 80 100 rectfill
0.7 setgray 10 150 80 100 rectfill
0 setgray 0 0 100 300 rectstroke
)";

// Pages of different kinds in one run, so that Ghostscript's one device
// (as high as the small figures need) serves some and others get a device
// of their own: a TikZ page, a figure taller than the device, two figures
// far apart; the pages after each of them are back on the run's device, at
// the top of the page and at its foot.
class pagebands : public ::testing::TestWithParam<const gfxprinter*> {};

TEST_P(pagebands, MixedPagesEachLandOnDvipssDots) {
    const gfxprinter& p = *GetParam();
    const char* source = R"(\documentclass{article}
\usepackage{graphicx}
\usepackage{tikz}
\pagestyle{empty}
\begin{document}
A small figure.\par\includegraphics[width=1in]{plot.eps}\newpage
Another.\par\includegraphics[width=1.5in]{plot.eps}\newpage
A TikZ page.\par\begin{tikzpicture}\fill[gray] (0,0) rectangle (4,2);
\draw[thick] (0,0) -- (4,3); \fill (5,1) circle (0.8);\end{tikzpicture}\newpage
After it.\par\includegraphics[width=1.2in]{plot.eps}\newpage
A tall figure.\par\includegraphics[height=7in]{tall.eps}\newpage
\vspace*{\fill}At the foot of the page.\par\includegraphics[width=1.4in]{plot.eps}\newpage
Two figures far apart.\par\includegraphics[width=1in]{plot.eps}\vfill
\includegraphics[width=1.3in]{plot.eps}\newpage
A last one.\par\includegraphics[width=1in]{plot.eps}
\end{document}
)";
    std::string dir = makelatex("mixed", source, {{"plot.eps", ploteps}, {"tall.eps", talleps}});
    printed ours = printwith(p, dir, "mixed");
    ASSERT_EQ(ours.run.status, 0) << ours.run.err;
    ASSERT_EQ(ours.pages.size(), 8u);
    std::vector<std::vector<uint8_t>> ref = viadvips(p, dir, "mixed", ours.cols, ours.lines);
    ASSERT_EQ(ref.size(), 8u);
    for (size_t i = 0; i < ref.size(); ++i) {
        dotmatch m = matchdots(ours.pages[i], ref[i], ours.cols, ours.lines);
        EXPECT_GT(m.ours, 3000) << "page " << i + 1;
        expectdvipsdots(m, 0.05, "page " + std::to_string(i + 1) + ": ");
    }
}

// A figure whose drawing goes on far above its bounding box (which dvips
// does not clip): its ink is where the whole page puts it, not cut at the
// rows its bounding box and margin reach.
TEST_P(pagebands, AFigureDrawingBeyondItsBoundingBoxKeepsThatInk) {
    const gfxprinter& p = *GetParam();
    const char* overeps = R"(%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 144 72
0 0 144 72 rectstroke
newpath 72 36 moveto 72 300 lineto 3 setlinewidth stroke
40 200 64 64 rectfill
)";
    const char* source = R"(\documentclass{article}
\usepackage{graphicx}
\pagestyle{empty}
\begin{document}
Text at the top.\vspace{4in}

\includegraphics{reach.eps}

Text below the figure.
\end{document}
)";
    std::string dir = makelatex("over", source, {{"reach.eps", overeps}});
    dotmatch m;
    ASSERT_NO_FATAL_FAILURE(onepage(p, dir, "over", m));
    expectdvipsdots(m, 0.02, "");
}

INSTANTIATE_TEST_SUITE_P(printers, pagebands,
                         ::testing::Values(&gfxprinters[0], &gfxprinters[1], &gfxprinters[2]),
                         [](const ::testing::TestParamInfo<const gfxprinter*>& i) {
                             return std::string(i.param->name);
                         });

}   // namespace

namespace {

// necdrv -h prints its text from 360-dpi glyphs on the 180-dpi grid, which
// no setting of dvips does, so a page of pictures alone is compared: dvips
// at 180 x 180, as is Ghostscript for both.
TEST(figures180, NecDraftPicturesLandOnDvipssDots) {
    const char* source = R"(\documentclass{article}
\usepackage{graphicx}
\pagestyle{empty}
\begin{document}
\noindent\includegraphics{plot.eps}

\noindent\includegraphics[angle=30,scale=0.7]{plot.eps}
\end{document}
)";
    gfxprinter p = gfxprinters[2];
    p.name = "nec180";
    p.switches = {"-h"};
    p.xdpi = 180;
    p.gsres = "180x180";
    p.cols = 1440;
    p.dvips = {"-X", "180", "-Y", "180"};
    std::string dir = makelatex("draft", source, {{"plot.eps", ploteps}});
    dotmatch m;
    ASSERT_NO_FATAL_FAILURE(onepage(p, dir, "draft", m));
    EXPECT_GT(m.ours, 3000);
    expectdvipsdots(m, 0.02, "");
}

}   // namespace
