// A pass's graphics bytes against the definition, pixel by pixel: column c's
// byte has bit 7 - q set when pin q's row has column c set. Every form of
// the transpose this machine runs, on patterns that reach every pin, every
// byte of a word and both ends of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backends/epson/passbytes.h"

using namespace epson;

namespace {

struct pins {
    std::vector<uint32_t> words = std::vector<uint32_t>(8 * 60);
    uint32_t* row(int q) { return words.data() + 60 * q; }
    void set(int q, int c) { row(q)[c / 32] |= 0x80000000u >> (c % 32); }
};

// The bytes and the count as defined, one pixel at a time.
int bydefinition(pins& p, uint8_t* out) {
    int n = 0;
    for (int c = 0; c < PASSCOLS; ++c) {
        uint8_t b = 0;
        for (int q = 0; q < 8; ++q)
            if (p.row(q)[c / 32] & (0x80000000u >> (c % 32))) b |= uint8_t(0x80 >> q);
        out[c] = b;
        if (b != 0) n = c + 1;
    }
    return n;
}

pins random(uint32_t seed, int inkpermille) {
    std::mt19937 gen(seed);
    pins p;
    for (int q = 0; q < 8; ++q)
        for (int c = 0; c < PASSCOLS; ++c)
            if ((int)(gen() % 1000) < inkpermille) p.set(q, c);
    return p;
}

TEST(PassBytes, EveryFormGivesEveryColumnItsPins) {
    std::vector<passform> forms = passforms();
    ASSERT_EQ(std::string(forms.back().name), "words");
    struct {
        const char* what;
        pins p;
    } cases[] = {
        {"blank", pins()},
        {"column 0, top pin",
         [] {
             pins p;
             p.set(0, 0);
             return p;
         }()},
        {"column 1919, bottom pin",
         [] {
             pins p;
             p.set(7, 1919);
             return p;
         }()},
        {"each pin in its own byte of a word",
         [] {
             pins p;
             for (int q = 0; q < 8; ++q) p.set(q, 32 * 17 + 4 * q + q % 3);
             return p;
         }()},
        {"a diagonal over the line",
         [] {
             pins p;
             for (int c = 0; c < PASSCOLS; ++c) p.set(c % 8, c);
             return p;
         }()},
        {"ink only in the last word",
         [] {
             pins p;
             p.set(3, 1900);
             p.set(5, 1888);
             return p;
         }()},
        {"ink only in the first word of a group of four",
         [] {
             pins p;
             p.set(2, 128 * 5);
             return p;
         }()},
        {"every pixel",
         [] {
             pins p;
             for (auto& w : p.words) w = 0xFFFFFFFFu;
             return p;
         }()},
        {"sparse", random(1, 5)},
        {"half", random(2, 500)},
        {"dense", random(3, 950)},
    };
    for (auto& c : cases) {
        uint8_t want[PASSCOLS], got[PASSCOLS];
        int n = bydefinition(c.p, want);
        const uint32_t* rows[8];
        for (int q = 0; q < 8; ++q) rows[q] = c.p.row(q);
        for (const passform& f : forms) {
            std::fill(got, got + PASSCOLS, 0x55);   // every byte up to the count must be written
            EXPECT_EQ(f.bytes(rows, got), n) << c.what << ", " << f.name;
            for (int col = 0; col < n; ++col)
                ASSERT_EQ(got[col], want[col]) << c.what << ", " << f.name << ", column " << col;
            // Past the count: zeros, if anything.
            for (int col = n; col < PASSCOLS; ++col)
                ASSERT_TRUE(got[col] == 0x55 || got[col] == 0)
                    << c.what << ", " << f.name << ", column " << col;
        }
        std::fill(got, got + PASSCOLS, 0x55);
        EXPECT_EQ(passbytes(rows, got), n) << c.what;
        EXPECT_TRUE(std::equal(got, got + n, want)) << c.what;
    }
}

TEST(PassBytes, FlipblockTurnsRowsIntoColumns) {
    std::mt19937_64 gen(4);
    for (int k = 0; k < 1000; ++k) {
        uint64_t x = gen(), y = flipblock(x);
        for (int q = 0; q < 8; ++q)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ((x >> (8 * q + 7 - i)) & 1, (y >> (8 * i + 7 - q)) & 1)
                    << std::hex << x << " row " << q << " column " << i;
    }
}

}   // namespace
