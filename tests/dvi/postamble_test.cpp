// The trailer, the postamble and the page table, read from DVI files built
// byte by byte.
#include <string>
#include <vector>

#include "core/base/dvistate.h"
#include "core/dvi/postamble.h"
#include "core/fonts/fontentry.h"
#include "core/front/switches.h"
#include "tests/dvi/dvifix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/faultof.h"

namespace {

// n empty pages; their bop positions in starts.
dviwriter pages(int n, std::vector<int32_t>* starts = nullptr) {
    dviwriter d;
    for (int i = 0; i < n; ++i) {
        // The position is taken before bop writes its opcode, so it is the address a back pointer
        // or a page table entry must hold.
        if (starts) starts->push_back((int32_t)d.pos());
        d.bop().eop();
    }
    return d;
}

// Base for the tests in which reading succeeds. One test may call read several times, and err then
// holds only what the last call wrote to standard error.
class postamble : public dvitest {
protected:
    std::string err;
    void read(const std::string& bytes) {
        // The file is opened before the capture starts, so err holds the output of readpost alone.
        opendvi(bytes);
        ::testing::internal::CaptureStderr();
        readpost();
        err = ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(postamble, PageTableInFileOrderAndTheCountShown) {
    std::vector<int32_t> starts;
    dviwriter d = pages(3, &starts);
    dviwriter::postopts o;
    o.totpages = 7;   // the postamble's count is shown, the chain decides
    d.post(o);
    read(d.bytes());
    ASSERT_EQ(dv.totpages, 3);
    // The back chain leads from the last page to the first, yet the table must end up in file
    // order, with index 0 for the first page.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dv.bopaddr[i], starts[i]) << i;
    EXPECT_EQ(err, "[7 pages]\r\n[833 magnification]\r\n");
}

TEST_F(postamble, QuietShowsNothing) {
    sw.quiet = true;
    read(pages(1).post().bytes());
    EXPECT_EQ(dv.totpages, 1);
    EXPECT_EQ(err, "");
}

TEST_F(postamble, FileWithoutPages) {
    read(pages(0).post().bytes());
    EXPECT_EQ(dv.totpages, 0);
}

TEST_F(postamble, UnitsAndMagnificationGiveTheConversion) {
    struct convcase {
        uint32_t mag;
        int32_t usermag;
        double factor;   // the DVI file's magnification as its family member
    };
    // The factor is not always mag / 1000: 1100 gives the square root of 1.2, about 1.0954, and
    // not 1.1. dvimag still keeps the 1100 from the file.
    const convcase cases[] = {
        {1000, 833, 1.0},
        {1200, 833, 1.2},
        {1100, 833, 1.0954451150103321},
        {1000, 1000, 1.0},
    };
    for (const auto& c : cases) {
        sw.usermag = c.usermag;
        dviwriter d(25400000, 473628672, c.mag);
        d.bop().eop().post();
        read(d.bytes());
        double want = 25400000.0 / 473628672 * (c.usermag / 833.0) * c.factor * 833 / 1270000;
        // The conversion is tiny, about 0.000035 for the first case, so the tolerance is relative
        // to it; a fixed one could hide a large error.
        EXPECT_NEAR(dv.conv, want, want * 1e-14) << c.mag << " " << c.usermag;
        EXPECT_DOUBLE_EQ(dv.vconv, dv.conv);   // square pixels in tshdrv
        EXPECT_EQ(dv.dvimag, c.mag);
        EXPECT_EQ(dv.dvinum, 25400000u);
        EXPECT_EQ(dv.dviden, 473628672u);
    }
}

TEST_F(postamble, LongTrailerAccepted) {
    for (int padding : {7, 4096, 4097, 10000}) {
        dviwriter::postopts o;
        o.padding = padding;
        read(pages(2).post(o).bytes());
        EXPECT_EQ(dv.totpages, 2) << padding;
    }
}

// The scan for the identification byte starts five bytes from the end:
// whatever the last four bytes hold, the file is read.
TEST_F(postamble, LastFourBytesAreNeverExamined) {
    const char* const tails[] = {"\x00\x00\x00\x00", "\x8b\x8b\x8b\x8b", "\xdf\xdf\xdf\x02"};
    for (const char* tail : tails) {
        std::string bytes = pages(2).post().bytes();
        // The length 4 is passed explicitly because the first tail begins with a zero byte and
        // would count as an empty C string.
        bytes.replace(bytes.size() - 4, 4, tail, 4);
        read(bytes);
        EXPECT_EQ(dv.totpages, 2) << (int)(unsigned char)tail[0];
        EXPECT_EQ(err, "[2 pages]\r\n[833 magnification]\r\n");
    }
}

TEST_F(postamble, StackDepthLimit) {
    // 99 is the highest ordinary depth that passes; 100 is refused in the fault table below. As
    // signed 16-bit numbers 40000 becomes -25536 and 65535 becomes -1, so both fall under the
    // limit.
    const int accepted[] = {0, 99, 40000, 65535};   // above 32767 it reads as negative
    for (int depth : accepted) {
        dviwriter::postopts o;
        o.maxstack = depth;
        read(pages(1).post(o).bytes());
        EXPECT_EQ(dv.totpages, 1) << depth;
    }
}

// fnt_def1 to fnt_def4 carry the font number in 1 to 4 bytes; each
// definition is read whole, so the next one and post_post are found.
TEST_F(postamble, FontDefinitionsOfEveryNumberSize) {
    // These numbers need 1, 2, 3 and 4 bytes in turn, so each of the four definition opcodes is
    // used once.
    const int32_t numbers[] = {7, 300, 70000, 0x12345678};
    dviwriter d;
    d.bop().eop();
    for (int32_t k : numbers) d.deffont({k, 0, 655360, 655360, "", "cmr10"});
    d.post();
    read(d.bytes());
    std::vector<int32_t> got;
    // The font list has its newest entry at the head. Inserting each number at the front turns it
    // round, so got can be compared in file order.
    for (font_entry* f = ft.fonthead; f; f = f->next) got.insert(got.begin(), f->fontnum);
    EXPECT_EQ(got, std::vector<int32_t>(std::begin(numbers), std::end(numbers)));
    EXPECT_EQ(dv.totpages, 1);
    releasefonts();
}

TEST_F(postamble, WithoutPreloadTheFontDefinitionsAreNotRead) {
    sw.preload = false;
    // The same options stop the run in the NopAfterFontDefs fault case. Here they go unnoticed,
    // because with preload off nothing behind the postamble's fixed part is read.
    dviwriter::postopts o;
    o.nopostpost = true;
    o.afterdefs = 138;
    read(pages(1).post(o).bytes());
    EXPECT_EQ(dv.totpages, 1);
}

TEST_F(postamble, FullPageTableKeepsTheLastPages) {
    std::vector<int32_t> starts;
    // The chain is followed from the last page backward, so when the table is full it is the first
    // page, starts[0], that has no room. Entry 0 then holds the second page.
    read(pages(MAXPAGE + 1, &starts).post().bytes());
    EXPECT_EQ(dv.totpages, MAXPAGE);
    EXPECT_EQ(dv.bopaddr[0], starts[1]);
    EXPECT_EQ(dv.bopaddr[MAXPAGE - 1], starts[MAXPAGE]);
    EXPECT_NE(err.find("\r\ngetpgtab():  Page table full...rebuild driver with larger MAXPAGE\r\n"),
              std::string::npos);
}

TEST_F(postamble, ExactlyFullTableHoldsEveryPageWithoutWarning) {
    std::vector<int32_t> starts;
    // This is the other side of the limit: the chain ends just as the last slot is filled, which
    // must not count as overflow.
    read(pages(MAXPAGE, &starts).post().bytes());
    EXPECT_EQ(dv.totpages, MAXPAGE);
    EXPECT_EQ(dv.bopaddr[0], starts[0]);
    EXPECT_EQ(dv.bopaddr[MAXPAGE - 1], starts[MAXPAGE - 1]);
    EXPECT_EQ(err.find("Page table full"), std::string::npos) << err;
}

TEST_F(postamble, MoreThanTheOldLimitOfPages) {
    std::vector<int32_t> starts;
    read(pages(1500, &starts).post().bytes());
    EXPECT_EQ(dv.totpages, 1500);
    // Comparing whole vectors checks the length too, so the table may not keep spare entries
    // behind page 1500.
    EXPECT_EQ(dv.bopaddr, starts);
    EXPECT_EQ(err.find("Page table full"), std::string::npos) << err;
}

// One damaged file and the exact message it must stop with. The name becomes part of the test's
// name, so it must be unique and use only letters, digits and underscores.
struct faultcase {
    const char* name;
    std::string bytes;
    const char* message;
};

// Here fromend counts from 1 for the last byte and must lie between 1 and the size of s. A value
// of 5 hits the first byte that the trailer scan examines.
std::string withbyte(std::string s, size_t fromend, char b) {
    s[s.size() - fromend] = b;
    return s;
}

// Lets a table row change a few options inline. The parameter is a plain function pointer, so the
// lambdas passed in cannot capture anything.
dviwriter::postopts opts(void (*set)(dviwriter::postopts&)) {
    dviwriter::postopts o;
    set(o);
    return o;
}

std::vector<faultcase> faults() {
    const char* badend = "findpost():  Bad end of DVI file";
    const char* nopost = "readpost():  POST missing at head of postamble";
    const char* chain = "getpgtab():  Invalid BOP (beginning-of-page) back chain";
    std::string good = pages(2).post().bytes();
    dviwriter self = pages(2);
    // A bop is one opcode byte and ten four-byte counts, 41 bytes in all, and the pointer to the
    // previous page follows them.
    self.patch32(self.lastbop() + 41, self.lastbop());   // a page that is its own predecessor
    dviwriter forward = pages(2);
    // The chain may only lead to lower addresses. This pointer goes one byte past its own bop, so
    // following it would not move toward the start of the file.
    forward.patch32(forward.lastbop() + 41, forward.lastbop() + 1);
    return {
        {"TooShort", "\xf7\x02\xdf\xdf", badend},
        {"TrailerByteNotPadding",
         withbyte(pages(1).post(opts([](auto& o) { o.padding = 5; })).bytes(), 5, 'x'), badend},
        // Far back in a long trailer, across the reader's blocks.
        {"TrailerByteNotPaddingFarBack",
         withbyte(pages(1).post(opts([](auto& o) { o.padding = 9000; })).bytes(), 6000, 'x'),
         badend},
        {"IdentificationNot2", pages(1).post(opts([](auto& o) { o.idbyte = 3; })).bytes(), badend},
        {"OnlyPadding", std::string(40, '\xdf'), badend},
        {"NoPost", pages(1).post(opts([](auto& o) { o.nopost = true; })).bytes(), nopost},
        {"PointerPastEnd", pages(1).post(opts([](auto& o) { o.postptr = 100000; })).bytes(),
         nopost},
        {"StackDepth100", pages(1).post(opts([](auto& o) { o.maxstack = 100; })).bytes(),
         "readpost():  Stack size is too small"},
        {"NopAfterFontDefs",
         pages(1)
             .post(opts([](auto& o) {
                 o.nopostpost = true;
                 o.afterdefs = 138;
             }))
             .bytes(),
         "getfntdf():  POST_POST missing after fontdefs"},
        {"LastBopNotABop",
         pages(2)
             .post(opts([](auto& o) {
                 o.lastbopset = true;
                 // Byte 1 lies inside the preamble, so the pointer is within the file but does not
                 // lead to a bop opcode.
                 o.lastbop = 1;
             }))
             .bytes(),
         chain},
        {"LastBopPastEnd",
         pages(2)
             .post(opts([](auto& o) {
                 o.lastbopset = true;
                 o.lastbop = 90000;
             }))
             .bytes(),
         chain},
        {"LastBopNegative",
         pages(2)
             .post(opts([](auto& o) {
                 o.lastbopset = true;
                 // In DVI files only -1 marks the end of the chain; another negative pointer must
                 // be refused, not taken as the end.
                 o.lastbop = -7;
             }))
             .bytes(),
         chain},
        {"ChainLoopsOnItself", self.post().bytes(), chain},
        {"ChainPointsForward", forward.post().bytes(), chain},
        {"ZeroDenominator", dviwriter(25400000, 0, 1000).bop().eop().post().bytes(),
         "readpost():  DVI unit denominator is zero"},
    };
}

// GoogleTest finds this function by its name and argument type, and prints the case name instead
// of dumping the struct's contents.
void PrintTo(const faultcase& c, std::ostream* os) { *os << c.name; }

class structfault : public dvitest, public ::testing::WithParamInterface<faultcase> {};

TEST_P(structfault, StopsWithItsMessage) {
    opendvi(GetParam().bytes);
    // faultof runs readpost and hands back the stop as a value, so the message and the exit status
    // can be checked and the next case can still run.
    fault f = faultof(readpost);
    EXPECT_STREQ(f.why(), GetParam().message);
    EXPECT_EQ(f.status, 1);
}

INSTANTIATE_TEST_SUITE_P(dvi, structfault, ::testing::ValuesIn(faults()),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
