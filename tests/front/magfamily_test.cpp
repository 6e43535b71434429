// The standard magnification family and the -m request (tshdrv's base 833).
#include <string>

#include "core/fonts/magfamily.h"
#include "core/front/switches.h"
#include "tests/front/frontfix.h"

namespace {

TEST(stdmags, NinetyNineMembersRoundToTheFamilyNumbers) {
    const int want[NSTDMAG] = {
        167,  183,  201,  220,  233,  241,  255,  264,  279,  289,  306,  317,  335,  347,  349,
        367,  380,  382,  402,  417,  419,  440,  456,  459,  482,  500,  502,  528,  548,  550,
        579,  600,  603,  634,  657,  660,  694,  720,  723,  761,  789,  792,  833,  864,  868,
        913,  946,  951,  1000, 1037, 1042, 1095, 1136, 1141, 1200, 1244, 1250, 1315, 1363, 1369,
        1440, 1493, 1500, 1577, 1635, 1643, 1728, 1792, 1800, 1893, 1963, 1972, 2074, 2150, 2160,
        2272, 2355, 2366, 2488, 2580, 2592, 2726, 2826, 2839, 2986, 3096, 3110, 3271, 3407, 3583,
        3732, 3925, 4089, 4300, 4479, 4906, 5375, 5888, 6450};
    // The list holds rounded thousandths, while stdmags holds the factors themselves, such as 1.2
    // for 1200.
    for (int i = 0; i < NSTDMAG; ++i) EXPECT_EQ(stdmagnum(i), want[i]) << "index " << i;
    // Strictly rising order means that every member has distinct neighbours, on which a
    // nearest-member search depends.
    for (int i = 1; i < NSTDMAG; ++i) EXPECT_LT(stdmags[i - 1], stdmags[i]);
}

struct nearcase {
    uint32_t m;
    int idx;
};

TEST(stdmag, NearestMemberMidpointsGoUp) {
    // Members 51 and 52 are 1095 and 1136 with their midpoint at 1115.5, so 1115 goes down and
    // 1116 goes up. Requests outside the family go to its first or last member.
    const nearcase cases[] = {
        {1200, 54}, {1097, 51}, {1115, 51},        {1116, 52}, {1000, 48}, {999, 48},
        {0, 0},     {167, 0},   {174, 0},          {175, 1},   {6450, 98}, {7000, 98},
        {6168, 97}, {6169, 98}, {0xFFFFFFFFu, 98},   // a negative number compares above all
        {833, 42},  {1800, 68},
    };
    for (const auto& c : cases) {
        double s = stdmag(c.m);
        EXPECT_EQ(stdmagindex(c.m), c.idx) << c.m;
        // Exact comparison of doubles works here because the result must equal the table entry
        // itself.
        EXPECT_EQ(s, stdmags[c.idx]) << c.m;
    }
    EXPECT_EQ(stdmag(1200), 1.2);
    EXPECT_EQ(stdmag(1000), 1.0);
}

struct magcase {
    const char* value;
    int32_t want;
    const char* warning;   // the two warnings, or "" for a silent request
};

// GoogleTest finds this function by the argument's type and uses it to show a failing case as its
// switch, for example -m0.5.
void PrintTo(const magcase& c, std::ostream* os) { *os << "-m" << c.value; }

// Deriving from frontest as well gives each parameter a fresh set of switches, so no usermag is
// left over from the case before.
class magswitch_ : public frontest, public ::testing::WithParamInterface<magcase> {};

TEST_P(magswitch_, SetsTheRunMagnification) {
    const magcase& c = GetParam();
    ::testing::internal::CaptureStderr();
    magswitch(c.value);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sw.usermag, c.want);
    EXPECT_EQ(err, c.warning);
}

// Builds both warnings as one string literal by turning the arguments into text. The arguments are
// the request, the value chosen, and three neighbouring members, which at either end of the family
// are its first or last three.
#define RESET(req, v, a, b, c)                                                                \
    "\r\noption():  Requested magnification " #req                                            \
    " not available.\r\n"                                                                     \
    "\r\n  Magnification reset to nearest legal value " #v " in family .." #a ".." #b ".." #c \
    "..\r\n"

// The values here from -15 to 15, apart from 0 and x, act as powers of 1.2 times 833: 0.5 gives
// 912.5, hence 913, and 3 gives 1439, which is moved to 1440 with a warning. 0, 16 and larger
// values are taken as magnification numbers, and x reads as 0.
INSTANTIATE_TEST_SUITE_P(
    tshdrv, magswitch_,
    ::testing::Values(magcase{"1", 1000, ""}, magcase{"2", 1200, ""}, magcase{"-1", 694, ""},
                      magcase{"0.5", 913, ""}, magcase{"1000", 1000, ""},
                      magcase{"3", 1440, RESET(1439, 1440, 1369, 1440, 1493)},
                      magcase{"1100", 1095, RESET(1100, 1095, 1042, 1095, 1136)},
                      magcase{"0", 167, RESET(0, 167, 167, 183, 201)},
                      magcase{"16", 167, RESET(16, 167, 167, 183, 201)},
                      magcase{"7000", 6450, RESET(7000, 6450, 5375, 5888, 6450)},
                      // Beyond 16 bits when doubled: a plain magnification number.
                      magcase{"20000", 6450, RESET(20000, 6450, 5375, 5888, 6450)},
                      magcase{"x", 167, RESET(0, 167, 167, 183, 201)},
                      magcase{"15", 6450, RESET(12834, 6450, 5375, 5888, 6450)},
                      magcase{"-15", 167, RESET(54, 167, 167, 183, 201)}));

}   // namespace
