// The big-endian reading primitives, with end of file in the middle of a value.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/byteread.h"
#include "tests/dvi/dvifix.h"

namespace {

FILE* bytes(const std::string& b) {
    FILE* f = std::tmpfile();
    std::fwrite(b.data(), 1, b.size(), f);
    std::rewind(f);
    return f;
}

struct intcase {
    std::string in;
    int n;
    uint32_t u;
    int32_t s;
};

TEST(dviread, BigEndianUnsignedAndSignExtended) {
    const intcase cases[] = {
        {"\x7f", 1, 0x7f, 127},
        {"\x80", 1, 0x80, -128},
        {"\xff", 1, 0xff, -1},
        {std::string("\x00\x01", 2), 2, 1, 1},
        {"\xff\xfe", 2, 0xfffe, -2},
        {"\x12\x34", 2, 0x1234, 0x1234},
        {std::string("\x80\x00\x00", 3), 3, 0x800000, -0x800000},
        {"\x7f\xff\xff", 3, 0x7fffff, 0x7fffff},
        {"\x12\x34\x56\x78", 4, 0x12345678, 0x12345678},
        {"\xff\xff\xff\xfe", 4, 0xfffffffe, -2},
        {std::string("\x80\x00\x00\x00", 4), 4, 0x80000000, INT32_MIN},
        // At end of file the value is all ones, wherever the end came.
        {"", 1, 0xffffffff, -1},
        {"\x12", 2, 0xffffffff, -1},
        {std::string("\x00\x00\x00", 3), 4, 0xffffffff, -1},
        // The count is taken modulo 256: 257 bytes read as one.
        {"\x05", 257, 5, 5},
    };
    for (const auto& c : cases) {
        FILE* f = bytes(c.in);
        EXPECT_EQ(getuint(f, c.n), c.u) << "n=" << c.n << " size " << c.in.size();
        std::rewind(f);
        EXPECT_EQ(getsint(f, c.n), c.s) << "n=" << c.n << " size " << c.in.size();
        std::fclose(f);
    }
}

TEST(dviread, ConsecutiveReadsAdvance) {
    FILE* f = bytes("\xf7\x02\x01\x83\x92\xc0");
    EXPECT_EQ(getuint(f, 1), 247u);
    EXPECT_EQ(getsint(f, 1), 2);
    EXPECT_EQ(getuint(f, 4), 0x018392c0u);
    std::fclose(f);
}

TEST(dviread, ReadstrStoresRawBytesAndFFAtEnd) {
    FILE* f = bytes("cmr10");
    char buf[300];
    std::memset(buf, 'z', sizeof buf);
    readstr(f, buf, 7);
    EXPECT_EQ(std::string(buf, 8), std::string("cmr10\xff\xffz"));
    std::rewind(f);
    std::memset(buf, 'z', sizeof buf);
    readstr(f, buf, 256);   // modulo 256: nothing read, nothing stored
    EXPECT_EQ(buf[0], 'z');
    EXPECT_EQ(getuint(f, 1), (uint32_t)'c');
    std::fclose(f);
}

}   // namespace
