// page-ranges as CUPS gives them, as the programs' -o switches.
#include <gtest/gtest.h>

#include "filter/pageranges.h"

namespace {

// When ok is false, words is empty, so a refused text must also leave the caller's list empty.
struct rangecase {
    const char* text;
    bool ok;
    std::vector<std::string> words;
};

TEST(pageranges, CupsRangesBecomeSwitches) {
    const rangecase cases[] = {
        {"2-3", true, {"-o2:3"}},
        {"5", true, {"-o5"}},
        {"1-4,7,9-12", true, {"-o1:4", "-o7", "-o9:12"}},
        {"-3", true, {"-o1:3"}},       // from the first page
        {"8-", true, {"-o8:32767"}},   // to the last
        {"0-2", true, {"-o1:2"}},
        {"99999", true, {"-o32767"}},   // beyond -o's reach: its last page
        {"3-2", true, {"-o0"}},         // selects nothing in CUPS; -o would swap it
        {"3-2,4", true, {"-o4"}},
        {"", false, {}},
        {"-", false, {}},
        {"a-b", false, {}},
        {"2-3x", false, {}},
        {"2;3", false, {}},
        {"1,,2", false, {}},
    };
    for (const auto& c : cases) {
        // Starting with a stale entry shows that rangeswitches replaces what the vector held, on
        // refusal as well as on success.
        std::vector<std::string> words{"left over"};
        EXPECT_EQ(rangeswitches(c.text, words), c.ok) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST(pageranges, TheFirstRangeWithNoPageOfTheDocumentIsNamed) {
    // The document has 5 pages. In "1,4-,7" the first two ranges reach pages 1 and 4, so "7" is
    // named; "0-1" passes because it reaches page 1. An empty string means no range missed.
    const std::pair<const char*, const char*> cases[] = {
        {"1-5", ""},    {"5", ""},  {"9-", "9-"}, {"6", "6"},      {"99999", "99999"},
        {"3-2", "3-2"}, {"0", "0"}, {"0-1", ""},  {"1,4-,7", "7"}, {"-3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(emptyrange(c.first, 5), c.second) << c.first;
}

TEST(pageranges, MoreRangesThanTheProgramTakesAreRefused) {
    std::string text;
    for (int k = 1; k <= 258; ++k) text += (k > 1 ? "," : "") + std::to_string(k);
    std::vector<std::string> words;
    EXPECT_FALSE(rangeswitches(text, words));
    // Cutting at the last comma drops ",258", which leaves the largest count accepted.
    text = text.substr(0, text.rfind(','));   // 257 ranges
    EXPECT_TRUE(rangeswitches(text, words));
    EXPECT_EQ(words.size(), 257u);
}

}   // namespace
