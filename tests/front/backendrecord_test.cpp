// The run drives whatever back end it is handed: a record of its own here,
// whose page layout the core draws into and whose operations it calls once
// per document, once per page and at the document's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/switchstate.h"
#include "core/device/backend.h"
#include "core/front/drvmain.h"
#include "core/front/dvifile.h"
#include "core/render/pagebitmap.h"
#include "tests/front/frontfix.h"
#include "tests/support/dviwriter.h"
#include "tests/support/runprog.h"

namespace {

// What the record's operations saw.
struct seen {
    int setups = 0, ends = 0;
    std::vector<bool> inked;   // per page printed: any row drawn
    int stride = 0;
};
seen got;

void countsetup() {
    ++got.setups;
    pagestore(dev().page);
}
void countprint() {
    pageview v = pagenow();
    got.stride = v.stride;
    got.inked.push_back(!pageblank(v, 0, v.height - 1));
}
void countend() { ++got.ends; }
void noclean(int16_t status) { std::exit(status); }

// tshdrv's rows, with a row length of its own.
// The table is the one bound already (tshdrv's): the record is taken with
// usebackend alone.
const backend counting = {
    {1980, 48, 39, false}, countsetup, countprint, countend, noclean, nullptr};

TEST_F(frontest, RunDrivesTheBackEndItIsHanded) {
    dviwriter w;
    for (int p = 1; p <= 3; ++p) {
        w.bop({p});
        if (p != 2) w.putrule(2000000, 4000000);   // pages 1 and 3 have ink
        w.eop();
    }
    w.post();
    std::string dvi = tempdir() + "/three.dvi";
    writefile(dvi, w.bytes());
    const backend& linked = dev();
    usebackend(counting);
    got = seen();
    sw.quiet = true;
    settlepages();
    dvifile(dvi.c_str());
    pagedrop();
    usebackend(linked);
    EXPECT_EQ(got.setups, 1);
    EXPECT_EQ(got.ends, 1);
    EXPECT_EQ(got.inked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(got.stride, 48) << "the page was not laid out as the record says";
}

}   // namespace
