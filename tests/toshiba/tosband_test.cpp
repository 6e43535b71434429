// The band's column words from every form the machine runs, against their
// definition pixel by pixel: byte g of column c holds band rows 6g (bit
// 0x20) to 6g + 5 (bit 0x01) and 0x40; each column loses the dots that the
// thinned column before it prints; the band runs to its last column with ink
// (at least one); the blank columns are marked as such.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backends/toshiba/tosband.h"
#include "backends/toshiba/tospage.h"

using namespace toshiba;

namespace {

struct band {
    std::vector<uint32_t> words = std::vector<uint32_t>(24 * TSHWORDS);
    // The word of row j that holds column c.
    static size_t at(int j, int c) { return size_t(j) * TSHWORDS + size_t(c / 32); }
    void set(int j, int c) { words[at(j, c)] |= 0x80000000u >> (c % 32); }
    bool dot(int j, int c) const { return (words[at(j, c)] & (0x80000000u >> (c % 32))) != 0; }
};

std::vector<uint32_t> definition(const band& b) {
    int n = 1;
    for (int c = 0; c < TSHCOLS; c++)
        for (int j = 0; j < 24; j++)
            if (b.dot(j, c)) n = c + 1;
    std::vector<uint32_t> cols(size_t(n), 0);
    uint32_t before = 0;
    for (int c = 0; c < n; c++) {
        uint32_t w = 0;
        for (int j = 0; j < 24; j++)
            if (b.dot(j, c)) w |= uint32_t(0x20 >> (j % 6)) << (8 * (j / 6));
        before = w & ~before;
        cols[size_t(c)] = before | 0x40404040u;
    }
    return cols;
}

std::string compare(const band& b, const bandform& f) {
    const uint32_t* rows[24];
    for (int j = 0; j < 24; j++) rows[j] = &b.words[band::at(j, 0)];
    std::vector<uint8_t> out(4 * TSHCOLS, 0xEE);
    std::vector<uint32_t> blank(TSHWORDS, 0x5A5A5A5Au);
    size_t n = f.columns(rows, out.data(), blank.data());
    std::vector<uint32_t> want = definition(b);
    if (n != want.size())
        return std::string(f.name) + ": " + std::to_string(n) + " columns, want " +
               std::to_string(want.size());
    for (size_t c = 0; c < n; c++) {
        uint32_t got;
        std::memcpy(&got, &out[4 * c], 4);
        if (got != want[c])
            return std::string(f.name) + ": column " + std::to_string(c) + " is " +
                   std::to_string(got) + ", want " + std::to_string(want[c]);
        bool isblank = (blank[c / 32] >> (c % 32) & 1) != 0;
        if (isblank != (want[c] == 0x40404040u))
            return std::string(f.name) + ": column " + std::to_string(c) + " marked " +
                   (isblank ? "blank" : "not blank");
    }
    return "";
}

TEST(BandForms, EveryFormGivesTheDefinedColumns) {
    uint32_t seed = 2024;
    auto rnd = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    std::vector<std::pair<std::string, band>> cases(8);
    cases[0].first = "blank";
    cases[1].first = "last column only";
    cases[1].second.set(23, 1279);
    cases[2].first = "one row black";
    for (int c = 0; c < TSHCOLS; c++) cases[2].second.set(7, c);
    cases[3].first = "every row black";
    for (int j = 0; j < 24; j++)
        for (int c = 0; c < TSHCOLS; c++) cases[3].second.set(j, c);
    cases[4].first = "runs across every word boundary";
    for (int j = 0; j < 24; j++)
        for (int b = 32; b < TSHCOLS; b += 32)
            for (int c = b - 1 - j % 5; c < b + j % 7; c++) cases[4].second.set(j, c);
    cases[5].first = "sparse dots";
    for (int k = 0; k < 300; k++) cases[5].second.set(rnd(24), rnd(1000));
    cases[6].first = "dense dots";
    for (int k = 0; k < 20000; k++) cases[6].second.set(rnd(24), rnd(TSHCOLS));
    cases[7].first = "runs of every length";
    for (int k = 0; k < 400; k++) {
        int j = rnd(24), c = rnd(TSHCOLS), len = 1 + rnd(300);
        for (int i = c; i < c + len && i < TSHCOLS; i++) cases[7].second.set(j, i);
    }
    // A run across one word boundary alone, each boundary in turn.
    for (int b = 32; b < TSHCOLS; b += 32) {
        cases.emplace_back("a run across column " + std::to_string(b) + " alone", band());
        for (int c = b - 1; c <= b + 1; c++) cases.back().second.set(b % 24, c);
    }
    std::vector<bandform> forms = bandforms();
    ASSERT_FALSE(forms.empty());
    for (auto& c : cases)
        for (const bandform& f : forms) EXPECT_EQ(compare(c.second, f), "") << c.first;
}

}   // namespace
