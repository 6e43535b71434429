/*
 * Unsets the environment variables before setdefs reads them, so a test starts from the built-in
 * values.
 */
#include "tests/front/frontfix.h"

#include <cstdlib>

#include "core/front/defaults.h"
#include "core/front/drvmain.h"

void freshrun() {
    for (const char* v : {"DVIHELP", "TEXINPUTS", "TEXFONTS", "FONTLIST", "DOTS"}) unsetenv(v);
    run.pgmname = "tshdrv";
    for (auto& c : run.texcount) c = 0;
    setdefs();
    ::testing::FLAGS_gtest_death_test_style = "fast";
}
