// epsdrv's conversion factor: 240 pixels per inch, 216 vertically.
#include "core/base/dvistate.h"
#include "core/dvi/postamble.h"
#include "core/front/switches.h"
#include "tests/dvi/dvifix.h"
#include "tests/support/dviwriter.h"

namespace {

// Runs the postamble reader under the eps record and checks the scale factors it leaves in dv.
class epsdvitest : public dvitest {
protected:
    std::string kind() const override { return "eps"; }
};

TEST_F(epsdvitest, EpsdrvConversionAtTexUnits) {
    sw.quiet = true;
    dviwriter d;
    d.bop().eop().post();
    opendvi(d.bytes());
    readpost();
    // TeX's num/den gives the DVI unit in 1e-7 m, and 254000 of those make an inch.
    double want = 25400000.0 / 473628672 * 240 / 254000;   // about 5.067e-5
    EXPECT_NEAR(dv.conv, want, want * 1e-14);
    EXPECT_NEAR(dv.conv, 5.067e-5, 0.001e-5);
    // 216 / 240 = 0.9.
    EXPECT_NEAR(dv.vconv, dv.conv * 0.9, want * 1e-14);
    EXPECT_EQ(sw.usermag, 1200);
}

}   // namespace
