// Font format ranks from FONTLIST, and which pages the ranges select.
#include <string>
#include <vector>

#include "core/base/dvistate.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "tests/dvi/dvifix.h"

namespace {

// Tables of inputs and wanted results check the search for a format name, the ranks taken from a
// format order, and the pages that -o ranges select. The switch record sw is shared by all of it:
// fmtranks leaves its ranks there, and option stores the ranges there. resolveranges must then run
// with the page count before pageselected is asked about a page. Each selection case begins with
// freshdvirun, so that it starts without the ranges of the case before.
struct poscase {
    const char *text, *pattern;
    int want;
};

TEST(casepos, CaseBlindFirstOccurrence) {
    const poscase cases[] = {
        {"PK-GF-PXL", "GF", 3}, {"PK-GF-PXL", "PK", 0}, {"PK-GF-PXL", "PXL", 6}, {"pk-gf", "GF", 3},
        {"pk-gf", "PXL", -1},   {"PKGF", "GF", 2},      {"GF", "GF", 0},         {"G", "GF", -1},
        {"", "PK", -1},         {"xxpXl", "PXL", 2},    {"PPK", "PK", 1},        {"abc", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(casepos(c.text, c.pattern), c.want) << c.text << "/" << c.pattern;
}

// The last format named gets rank 2 and the earlier ones count down from it: PK-GF-PXL gives 0, 1,
// 2, PXL-PK gives 1, 2, and GF alone gives 2. A format that is not named gets -1, and any is false
// when none is named.
struct rankcase {
    const char* order;
    bool any;
    int gf, pk, pxl;
};

TEST(fmtranks, OrderOfNamingGivesTheRanks) {
    const rankcase cases[] = {
        {"PK-GF-PXL", true, 1, 0, 2},  {"pk-gf", true, 2, 1, -1},    {"PXL-PK", true, -1, 2, 1},
        {"PKGF", true, 2, 1, -1},      {"GF-PK", true, 1, 2, -1},    {"pxl", true, -1, -1, 2},
        {"GF", true, 2, -1, -1},       {"gf pxl pk", true, 0, 2, 1}, {"", false, -1, -1, -1},
        {"TFM-VF", false, -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmtranks(c.order), c.any) << c.order;
        // The ranks stay in sw between cases, so a wanted -1 also proves that an old rank is
        // cleared: PXL has 2 after the first case and must be back at -1 after the second.
        EXPECT_EQ(sw.gfpos, c.gf) << c.order;
        EXPECT_EQ(sw.pkpos, c.pk) << c.order;
        EXPECT_EQ(sw.pxlpos, c.pxl) << c.order;
    }
}

struct selcase {
    std::vector<const char*> words;   // no words: the default range 1 to 32767
    int totpages;
    std::vector<int> want;
};

std::vector<int> selected(const selcase& c) {
    freshdvirun();
    for (const char* w : c.words) option(w);
    if (sw.nranges == 0) {
        sw.rangefirst[0] = 1, sw.rangelast[0] = 32767, sw.rangestep[0] = 1, sw.nranges = 1;
    }
    // A negative number counts back from the end, as totpages + 1 + number: -2:-1 of 10 pages
    // becomes 9 to 10, while -3 of 2 pages becomes 0, which matches no page.
    resolveranges(c.totpages);
    std::vector<int> pages;
    for (int k = 1; k <= c.totpages; ++k)
        if (pageselected(k)) pages.push_back(k);
    return pages;
}

// The switches read with tshdrv's record.
struct pageselected_ : ::testing::Test {
    void SetUp() override { userecord("tsh"); }
};

TEST_F(pageselected_, RangesResolvedAgainstThePageCount) {
    // The sign of a step does not matter: 1:20:-2 walks upward by 2 and stops at the page count,
    // giving 1, 3, 5, 7, 9.
    const selcase cases[] = {
        {{}, 4, {1, 2, 3, 4}},
        {{"-o2:3", "-o3:5"}, 10, {2, 3, 4, 5}},
        {{"-o5", "-o2"}, 10, {2, 5}},
        {{"-o-2:-1"}, 10, {9, 10}},
        {{"-o-3"}, 2, {}},
        {{"-o0"}, 10, {}},
        {{"-o1:10:3"}, 10, {1, 4, 7, 10}},
        {{"-o1:20:-2"}, 10, {1, 3, 5, 7, 9}},
        {{"-o7:3"}, 10, {}},   // the last page before the first: no page
        {{"-o-1:-3"}, 10, {}},
        {{"-o8:-1"}, 10, {8, 9, 10}},
        {{"-o2:32767:4"}, 12, {2, 6, 10}},
        {{"-o-32768:3"}, 5, {1, 2, 3}},
        {{"-o3"}, 0, {}},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const char* w : c.words) label += std::string(w) + " ";
        EXPECT_EQ(selected(c), c.want) << label << "of " << c.totpages;
    }
}

TEST_F(pageselected_, NegativePagesFollowTheFirstFileOfTheRun) {
    freshdvirun();
    option("-o-2:-1");
    resolveranges(10);   // the first file has 10 pages: 9 and 10
    resolveranges(5);    // the second file keeps 9 and 10, beyond its end
    // The first call wrote 9 and 10 over the negative numbers, so the second call finds plain page
    // numbers and leaves them alone.
    EXPECT_EQ(sw.rangefirst[0], 9);
    EXPECT_EQ(sw.rangelast[0], 10);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(pageselected(k)) << k;
}

}   // namespace
