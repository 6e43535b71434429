// The DVI writer must write files that dvitype, an independent reader, accepts
// and reads back as the commands that were written.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace {

// Error output is merged in, so a search sees dvitype's complaints as well. The path stands in
// single quotes and must not contain one.
std::string dvitype(const std::string& path) {
    return shellout("dvitype -output-level=2 '" + path + "' 2>&1");
}

// The depth of 2 comes from the nested pushes on the second page; the first page pushes once. The
// font is defined both on the page and through deffont.
TEST(DviWriter, DvitypeReadsTwoPagesWithFontsRulesAndSpecials) {
    dviwriter w;
    dvifontdef f{3, 0x12345678, 655360, 655360, "", "cmr10"};
    w.deffont(f);
    w.bop({7, 0, 2})
        .fntdef(f)
        .fnt(3)
        .setc('A')
        .set(300, 2)
        .push()
        .right(65536)
        .down(-65536)
        .setrule(65536, 131072)
        .pop()
        .xxx("hello")
        .eop();
    // x0 and z0 carry no operand: they move by the current x and z, which bop set to zero.
    w.bop().push().push().w(10, 2).x0().y(5, 1).z0().pop().pop().putrule(1, 1).eop();
    w.post();
    std::string path = tempdir() + "/w.dvi";
    w.save(path);
    std::string out = dvitype(path);
    EXPECT_NE(out.find("maxstackdepth=2, totalpages=2"), std::string::npos) << out;
    EXPECT_NE(out.find("beginning of page 7"), std::string::npos) << out;
    EXPECT_NE(out.find("Font 3: cmr10"), std::string::npos) << out;
    EXPECT_NE(out.find("xxx 'hello'"), std::string::npos) << out;
    EXPECT_NE(out.find("setrule height 65536, width 131072"), std::string::npos) << out;
    EXPECT_EQ(out.find("Bad DVI file"), std::string::npos) << out;
}

// DVI's identification byte is 2, so writing 3 must draw a complaint. This also shows that the
// reader does object to bad files.
TEST(DviWriter, BrokenTrailerIsWhatDvitypeRejects) {
    dviwriter w;
    w.bop().eop();
    dviwriter::postopts o;
    o.idbyte = 3;
    w.post(o);
    std::string path = tempdir() + "/bad.dvi";
    w.save(path);
    EXPECT_NE(dvitype(path).find("should be 2!"), std::string::npos);
}

}   // namespace
