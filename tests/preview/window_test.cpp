// A stream read through the window, from a pipe that brings it in small
// pieces, decodes to the same pages and the same refusal (at the same
// offset in the whole stream) as the stream held whole, while the window
// keeps far fewer bytes than the stream has; a failed read is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "tests/preview/previewfix.h"
#include "tools/decode/bytewindow.h"
#include "tools/preview/pagesource.h"

namespace {

const std::string DOC = "preview_marks";   // 3 pages, the second empty

// Both sources page by page side by side: the same pages, the same end.
void sameaswhole(const printer& pr, const std::string& stream, const std::string& says,
                 size_t within) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Pieces of an odd size, so that reads end inside commands and inside
    // graphics data.
    std::thread writer([&]() {
        for (size_t at = 0; at < stream.size(); at += 4093) {
            size_t n = std::min<size_t>(4093, stream.size() - at);
            if (write(fds[1], stream.data() + at, n) != ssize_t(n)) break;
        }
        close(fds[1]);
    });
    {
        bytewindow w(fds[0], true);
        pagesource piped(pr, w), whole(pr, stream);
        dotpage got, want;
        int n = 0;
        size_t held = 0;
        for (bool more = true; more; n++) {
            more = whole.next(want);
            ASSERT_EQ(piped.next(got), more) << "page " << n + 1;
            held = std::max(held, w.buf.size());
            if (!more) break;
            EXPECT_EQ(got.dots, want.dots) << "page " << n + 1;
            EXPECT_EQ(got.begin, want.begin) << "page " << n + 1;
            EXPECT_EQ(got.end, want.end) << "page " << n + 1;
            EXPECT_EQ(got.count.unstruck, want.count.unstruck) << "page " << n + 1;
        }
        EXPECT_EQ(whole.error().substr(0, says.size()), says) << whole.error();
        EXPECT_EQ(piped.error(), whole.error());
        EXPECT_EQ(w.err, 0);
        EXPECT_LT(held, within);
    }
    writer.join();
}

TEST(Window, PipeDecodesAsTheWholeStreamInLittleMemory) {
    for (const printerrun& p : printerruns) {
        SCOPED_TRACE(p.name);
        std::string one = readfile(printdoc(p, DOC)), good;
        while (good.size() < (size_t(1) << 18)) good += one;
        // A stray byte where the last copy's first page starts.
        std::string bad = good;
        size_t last = good.size() - one.size();
        bad[last] = '\x07';
        const printer& pr = *findprinter(p.name);
        sameaswhole(pr, good, "", good.size() / 2);
        sameaswhole(pr, bad, "offset " + std::to_string(last) + ": ", good.size() / 2);
    }
}

// A read that fails is no stream ending early: the run names the failure.
// Reading this process's own memory at offset 0 always fails with EIO.
TEST(Window, FailedReadIsNamed) {
    runresult r = dotpreview({"-q", "--printer", "eps", "/proc/self/mem"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "dotpreview: cannot read [/proc/self/mem]: Input/output error\r\n");
}

}   // namespace
