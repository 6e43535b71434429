/*
 * Runs the back end inside the test process, with its port a file in a fresh directory. SetUp
 * enters that directory and points NECPRINTER at the file; TearDown goes back and unsets it. In
 * between, tests can draw with setpixel, print with printnow and compare what sinkbytes or
 * readstore gives.
 */
#include "tests/nec/necfixture.h"

#include <unistd.h>

#include <cstdlib>

#include "backends/nec/necdevice.h"
#include "backends/nec/necstate.h"
#include "backends/nec/printerport.h"
#include "core/base/behind.h"
#include "core/base/inflight.h"
#include "core/front/switches.h"
#include "core/render/pagebitmap.h"
#include "tests/support/runprog.h"

using namespace nec;

void necfixture::SetUp() {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    olddir = cwd;
    dir = tempdir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    sink = dir + "/printer.out";
    setenv("NECPRINTER", sink.c_str(), 1);
    sw.hires = true;
    sw.alldots = false;
    allowbehind();   // the sink is a file: pages print behind, as in the program
}

void necfixture::TearDown() {
    // A page may still be printing behind, so it is waited for before its port and bitmap go.
    waitpage();
    closeprinter();
    pagedrop();
    unsetenv("NECPRINTER");
    ASSERT_EQ(chdir(olddir.c_str()), 0);
}

std::string necfixture::sinkbytes() const {
    if (nb.prtfd < 0) return readfile(sink);
    // Opening the descriptor's /proc entry anew reads from byte 0 and leaves the port's own offset
    // alone.
    return readfile("/proc/self/fd/" + std::to_string(nb.prtfd));
}

void setpixel(int row, int col) {
    // Column 37 is word 1, bit 5 from the top: mask 0x04000000.
    uint32_t* p = pageword(int16_t(row), int16_t(col / 32));
    *p |= 0x80000000u >> (col % 32);
}

pagemodel blankpage() { return pagemodel(NROWS, std::vector<uint32_t>(ROWW, 0)); }

void setpixel(pagemodel& page, int row, int col) {
    page[size_t(row)][size_t(col / 32)] |= 0x80000000u >> (col % 32);
}

pagemodel readstore() {
    pagemodel page = blankpage();
    for (int y = NROWS - 1; y >= 0; --y) {
        const uint32_t* p = pagerow(pagenow(), y);
        page[size_t(y)].assign(p, p + ROWW);
    }
    return page;
}

std::string hex(const std::string& pairs) {
    std::string out;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i] == ' ') {
            ++i;
            continue;
        }
        // A lone last digit makes a byte too: "1B 7" gives 0x1B, 0x07.
        out += char(std::strtol(pairs.substr(i, 2).c_str(), nullptr, 16));
        i += 2;
    }
    return out;
}

std::string rep(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

void printnow() {
    prtbmap();
    if (waitpage()) portrefused();
}
