// tshdrv's document and run hooks: the announcement made per DVI file, and
// the clean-up that ends the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/toshiba/tosdevice.h"
#include "core/base/dvistate.h"
#include "core/front/switches.h"

using namespace toshiba;

namespace {

TEST(TosDevice, SetupAnnouncesRunLengthOnlyWhenAskedAndNotQuiet) {
    struct {
        bool rle, quiet;
        const char* said;
    } cases[] = {
        {false, false, ""},
        {true, false, "[Run-length encoding of output file]\r\n"},
        {true, true, ""},
        {false, true, ""},
    };
    for (auto c : cases) {
        sw.rleout = c.rle;
        sw.quiet = c.quiet;
        testing::internal::CaptureStderr();
        devsetup();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said)
            << "rle " << c.rle << " quiet " << c.quiet;
    }
    sw.rleout = false;
    sw.quiet = false;
}

}   // namespace

namespace {

// devclean ends the process with the status it is given, after closing the
// output file (checked from an exit handler, which runs after devclean's
// own work), so what was still buffered reaches the file.
TEST(TosDeviceDeathTest, CleanUpClosesTheOutputAndExitsWithTheStatus) {
    testing::FLAGS_gtest_death_test_style = "fast";   // the child runs only the statement
    std::string path = testing::TempDir() + "tsh_devclean.tos";
    for (int status : {0, 1}) {
        std::remove(path.c_str());
        EXPECT_EXIT(
            {
                dv.outstream = std::fopen(path.c_str(), "wb");
                if (dv.outstream == nullptr) std::_Exit(7);
                std::fputs("buffered page", dv.outstream);
                std::atexit([] {
                    if (dv.outstream != nullptr) std::_Exit(9);
                });
                devclean(int16_t(status));
            },
            testing::ExitedWithCode(status), "");
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[32] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        EXPECT_EQ(std::string(buf, n), "buffered page") << "status " << status;
    }
    std::remove(path.c_str());
}

}   // namespace
