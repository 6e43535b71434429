#include "tests/dvi/dvifix.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/base/dvistate.h"
#include "core/base/messages.h"
#include "core/base/replace.h"
#include "core/front/defaults.h"
#include "core/front/drvmain.h"
#include "tests/support/runprog.h"

void freshdvirun() {
    for (const char* v : {"DVIHELP", "TEXINPUTS", "TEXFONTS", "FONTLIST"}) unsetenv(v);
    run.pgmname = "tshdrv";
    for (auto& c : run.texcount) c = 0;
    setdefs();
    ::testing::FLAGS_gtest_death_test_style = "fast";
}

std::string owndir() {
    char name[] = "/tmp/dvitest.XXXXXX";
    return mkdtemp(name) ? name : "/tmp";
}

void dvitest::SetUp() {
    userecord(kind());
    freshdvirun();
    dir = owndir();
}

void dvitest::TearDown() {
    if (dv.dvistream) std::fclose(dv.dvistream);
    dv.dvistream = nullptr;
    // An output a test left open (a fault after dviinit opened it) gives
    // its slot back, as the end of a run would, so that the next test of
    // this process can open one.
    if (dv.outslot >= 0) replclose(dv.outslot, false);
    dv.outslot = -1;
    if (dv.outstream) std::fclose(dv.outstream);
    dv.outstream = nullptr;
    if (lg.logstream) std::fclose(lg.logstream);
    lg.logstream = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void dvitest::opendvi(const std::string& bytes, const std::string& name) {
    writefile(dir + "/" + name, bytes);
    if (dv.dvistream) std::fclose(dv.dvistream);
    dv.dvistream = std::fopen((dir + "/" + name).c_str(), "rb");
    ASSERT_NE(dv.dvistream, nullptr);
}
