// DOTS=all through each program, read back by the virtual printer: no pass
// fires a pin in neighbouring columns, so every dot sent is struck; the dots
// of all passes are the page, which today's stream thins (tshdrv, necdrv) or
// the printer thins (epsdrv) to dot, gap, dot; the page costs more head
// passes, never more paper advances.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/preview/previewfix.h"
#include "tools/preview/pagesource.h"

namespace {

// The page as the head's rule leaves it: along each line a dot is not struck
// when the dot just left of it was.
dotpage thinned(const dotpage& pg) {
    dotpage out;
    out.resize(pg.cols, pg.lines);
    for (int l = 0; l < pg.lines; l++)
        for (int c = 0; c < pg.cols; c++)
            if (pg.at(c, l) && !(c > 0 && out.at(c - 1, l))) out.set(c, l);
    return out;
}

// Empty when both pages hold the same dots, else where they first differ.
std::string dotsdiffer(const dotpage& want, const dotpage& got) {
    if (want.cols != got.cols || want.lines != got.lines) return "sizes differ";
    for (int l = 0; l < want.lines; l++)
        for (int c = 0; c < want.cols; c++)
            if (want.at(c, l) != got.at(c, l))
                return "line " + std::to_string(l) + " column " + std::to_string(c) + ": want " +
                       std::to_string(want.at(c, l));
    return "";
}

long dotsof(const dotpage& pg) {
    long n = 0;
    for (int k : pg.perline) n += k;
    return n;
}

// Every page of a stream, struck as the printer strikes it or as sent.
std::vector<dotpage> pagesof(const printerrun& p, const std::string& stream, bool strike) {
    pagesource src(*findprinter(p.name), stream);
    src.tos.strike = src.eps.strike = src.nec.strike = strike;
    std::vector<dotpage> pages;
    for (dotpage pg; src.next(pg);) pages.push_back(pg);
    EXPECT_EQ(src.error(), "");
    return pages;
}

TEST(AllDots, EveryDotOfThePageIsStruckInTwiceThePassesAtMost) {
    for (const char* doc : {"font_text", "preview_marks"}) {
        for (const printerrun& p : printerruns) {
            SCOPED_TRACE(std::string(p.name) + " " + doc);
            printerrun all = p;
            all.switches.push_back("-eDOTS=all");
            std::string today = readfile(printdoc(p, doc)), every = readfile(printdoc(all, doc));
            std::vector<dotpage> struck = pagesof(p, every, true), sent = pagesof(p, every, false);
            std::vector<dotpage> printed = pagesof(p, today, true);
            std::vector<dotpage> whole = pagesof(p, today, false);
            ASSERT_EQ(struck.size(), printed.size());
            ASSERT_EQ(sent.size(), printed.size());
            // 180 dpi on the NEC strikes neighbouring dots: nothing is thinned.
            bool thins = p.name != std::string("nec180");
            bool tos = p.name == std::string("tos");
            for (size_t n = 0; n < printed.size(); n++) {
                SCOPED_TRACE("page " + std::to_string(n + 1));
                EXPECT_EQ(struck[n].count.unstruck, 0);
                EXPECT_EQ(dotsdiffer(sent[n], struck[n]), "");
                EXPECT_EQ(dotsdiffer(printed[n], thins ? thinned(sent[n]) : sent[n]), "");
                // epsdrv sends the page whole in either mode.
                if (p.name == std::string("eps")) {
                    EXPECT_EQ(dotsdiffer(whole[n], sent[n]), "");
                }
                // Every page with ink here has runs of dots along a pin.
                if (thins && dotsof(printed[n]) > 0) {
                    EXPECT_GT(dotsof(sent[n]), dotsof(printed[n]));
                }
                EXPECT_EQ(struck[n].count.advances, printed[n].count.advances);
                EXPECT_LE(struck[n].count.passes, 2 * printed[n].count.passes);
                // A band with neighbouring dots takes both passes. (tshdrv's
                // stream of today sends a blank graphics command for each
                // band without ink, which DOTS=all leaves out.)
                if (thins && !tos && dotsof(sent[n]) > dotsof(printed[n])) {
                    EXPECT_GT(struck[n].count.passes, printed[n].count.passes);
                }
            }
        }
    }
}

// What dotpreview --stats says of a DOTS=all stream: every dot struck.
TEST(AllDots, StatsCountNoDotNotStruck) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        printerrun all = p;
        all.switches.push_back("-eDOTS=all");
        runresult r =
            dotpreview({"-q", "--stats", "--printer", p.name, printdoc(all, "font_text")});
        ASSERT_EQ(r.status, 0) << r.err;
        int pages = 0;
        for (size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1, pages++) {
            long dots = -1, unstruck = -1;
            ASSERT_EQ(std::sscanf(r.out.c_str() + at, "page %*d: %ld dots, %ld not struck", &dots,
                                  &unstruck),
                      2)
                << r.out;
            EXPECT_GT(dots, 0);
            EXPECT_EQ(unstruck, 0);
        }
        EXPECT_GE(pages, 2);
    }
}

}   // namespace
