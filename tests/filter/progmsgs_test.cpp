// The programs' own screen output, read as the filter reads it: whole, and
// in the smallest pieces a pipe can deliver.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "filter/progmsgs.h"
#include "tests/filter/filterfix.h"

namespace {

// What one run of the message reader yields: the lines for CUPS in order, the page numbers, and
// the text of the fatal report, which is kept apart from the lines.
struct heard {
    std::vector<std::string> out;
    std::vector<int> pages;
    std::string fatal;
};

// Feeds err to msgfeed in chunks of piece bytes, the last one shorter: 10 bytes with piece 4 go in
// as 4, 4 and 2. piece must not be 0, or the loop would not advance. m.out is emptied after each
// feed so that no line is collected twice, while pages and fatal build up in m and are copied once
// at the end.
heard hear(const std::string& prog, const std::string& err, size_t piece) {
    progmsgs m;
    m.prog = prog;
    heard h;
    for (size_t at = 0; at < err.size(); at += piece) {
        msgfeed(m, err.data() + at, std::min(piece, err.size() - at));
        h.out.insert(h.out.end(), m.out.begin(), m.out.end());
        m.out.clear();
    }
    // Ending the input can still release lines held back for want of a line end, so m.out is
    // collected once more.
    msgend(m);
    h.out.insert(h.out.end(), m.out.begin(), m.out.end());
    h.pages = m.pages;
    h.fatal = m.fatal;
    return h;
}

// What a program wrote on its screen for a DVI file.
std::string screen(const std::string& prog, const std::vector<std::string>& args,
                   const std::string& dvi, runopts o = runopts()) {
    // Each run gets its own directory, so job.dvi and whatever the program writes beside it cannot
    // mix with another run's. Only the screen text is returned; the exit status is dropped, since
    // some callers pass a file that makes the program stop.
    std::string dir = tempdir();
    writefile(dir + "/job.dvi", dvi);
    o.args = args;
    o.args.push_back("job.dvi");
    o.argv0 = prog;
    o.cwd = dir;
    o.env["NECPRINTER"] = dir + "/out.prn";
    // A caller that lists TEXFONTS in unset wants the program to search without the test fonts, so
    // the variable is not set again here.
    if (std::find(o.unset.begin(), o.unset.end(), "TEXFONTS") == o.unset.end())
        o.env["TEXFONTS"] = testdata("fonts") + "/";
    return runprog(prog, o).err;
}

class programscreen : public ::testing::TestWithParam<const char*> {};

TEST_P(programscreen, PagesWarningsAndTheFatalReportInAnyPieces) {
    std::string prog = GetParam();
    std::string missing = screen(prog, {"-l"}, readfile(testdata("docs/fonts_missing.dvi")));
    std::string bad = screen(prog, {"-l"}, badlastpage(3));
    // One byte at a time splits every message and every CR LF pair, 3 bytes split them at shifting
    // places, and 4096 delivers long stretches whole. The result must not depend on the piece
    // size.
    for (size_t piece : {size_t(1), size_t(3), size_t(4096)}) {
        heard h = hear(prog, missing, piece);
        EXPECT_EQ(h.pages, std::vector<int>{1}) << piece;
        EXPECT_EQ(h.fatal, "");
        ASSERT_EQ(h.out.size(), 3u) << missing;
        // The font is looked for when the postamble is read, before the page;
        // the run's last line names it once more.
        std::string mag = std::to_string(prog == "tshdrv" ? 833 : prog == "epsdrv" ? 1200 : 1800);
        std::string head = "WARNING: Font file [cmss10 [mag " + mag + "]] could not be opened";
        EXPECT_EQ(h.out[0].substr(0, head.size()), head) << piece;
        EXPECT_NE(h.out[0].find(" open Proceeding with zero size characters for this font\n"),
                  std::string::npos);
        EXPECT_EQ(h.out[1], "INFO: Rendering page 1\n");
        EXPECT_EQ(h.out[2], "WARNING: 1 font was missing: cmss10 [mag " + mag + "]\n");

        heard b = hear(prog, bad, piece);
        // The three pages account for the three lines, so the fatal report adds none to out.
        EXPECT_EQ(b.pages, (std::vector<int>{1, 2, 3})) << piece;
        EXPECT_EQ(b.out.size(), 3u) << bad;
        EXPECT_NE(b.fatal.find("():  "), std::string::npos) << bad;
        // The two positions agree only if fatal is exactly the rest of the program's line up to
        // its CR LF; a shortened or altered text would not be found there.
        EXPECT_EQ(bad.find(prog + ": FATAL--" + b.fatal + "\r\n"), bad.find(prog + ": FATAL--"))
            << b.fatal;
    }
}

// kpathsea makes a font on the way: the program's line for it is progress,
// what mktexpk and METAFONT write (lines without the program's carriage
// return) is for the debug log, never a warning.
TEST_P(programscreen, FontMadeOnTheWayIsProgressAndDebugLines) {
    std::string prog = GetParam();
    runopts o;
    // A fresh, empty tree for the made fonts, so that none from an earlier run is found and the
    // program has to make one.
    std::string var = tempdir();
    o.env = {{"MKTEXPK", "1"}, {"TEXMFVAR", var}, {"VARTEXFONTS", var + "/fonts"}};
    o.unset = {"TEXFONTS"};
    std::string err = screen(prog, {"-l", "-d4"}, readfile(testdata("docs/filter_job.dvi")), o);
    // Without a font really being made, the checks below would prove nothing.
    ASSERT_NE(err.find("mktexpk"), std::string::npos) << err;
    std::string mode = prog == "tshdrv" ? "toshiba" : prog == "epsdrv" ? "epson" : "nechi";
    std::string dpi = prog == "tshdrv" ? "167" : prog == "epsdrv" ? "240x216" : "360";
    // Matches, for epsdrv, a line such as "INFO: making cmr10 for epson (240x216 dpi)... 1.5 s".
    std::regex made("INFO: making [a-z0-9]+ for " + mode + " \\(" + dpi +
                    " dpi\\)\\.\\.\\. [0-9]+\\.[0-9] s\n");
    for (size_t piece : {size_t(1), size_t(4096)}) {
        heard h = hear(prog, err, piece);
        EXPECT_EQ(h.pages, (std::vector<int>{1, 2, 3, 4}));
        std::vector<std::string> info, debug, other;
        for (const auto& l : h.out)
            (l.compare(0, 6, "INFO: ") == 0    ? info
             : l.compare(0, 7, "DEBUG: ") == 0 ? debug
                                               : other)
                .push_back(l);
        EXPECT_EQ(other, std::vector<std::string>{}) << piece;
        // One line for the font made, then one for each of the 4 pages.
        ASSERT_EQ(info.size(), 5u);
        EXPECT_TRUE(std::regex_match(info[0], made)) << info[0];
        EXPECT_GT(debug.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(each, programscreen, ::testing::Values("tshdrv", "epsdrv", "necdrv"));

// The carriage return inside the special would put "PPD: evil" at the start of a line, where CUPS
// reads a prefix as an instruction. The expected warning has a space in place of that return and
// of the escape character.
TEST(progmsgs, TextFromTheDviFileCannotStartALineOfItsOwn) {
    progmsgs m;
    m.prog = "tshdrv";
    std::string err =
        "[1{1}\r\nspecial():  TeX \\special{x\rPPD: evil\x1b} not implemented\r\n"
        "Current TeX page counters: [1]\r\n] ";
    msgfeed(m, err.data(), err.size());
    msgend(m);
    ASSERT_EQ(m.out.size(), 2u);
    EXPECT_EQ(m.out[1], "WARNING: special():  TeX \\special{x PPD: evil } not implemented\n");
    // The text is cut to 1024 characters; with the 6 of the prefix and the newline that makes
    // 1031.
    EXPECT_EQ(cupsline("INFO: ", std::string(5000, 'a')).size(), 6u + 1024u + 1u);
}

}   // namespace
