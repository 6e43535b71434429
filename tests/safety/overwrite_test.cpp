// Files written over in place, on their own: the cut falls at the end of
// what was written, and a handle beyond the room for owed cuts is emptied at
// once instead, so that no earlier bytes can outlive the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/overwrite.h"
#include "tests/support/runprog.h"

namespace {

std::string over(const std::string& path, const std::string& bytes) {
    FILE* f = fopenover(path);
    if (f == nullptr) return "cannot open";
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    if (closeover(f) != 0) return "close failed";
    return readfile(path);
}

TEST(Overwrite, StreamEndsWhereItsBytesEnd) {
    std::string d = tempdir();
    struct lengths {
        size_t before, written;
    };
    for (lengths c : std::vector<lengths>{{0, 5}, {3, 5}, {5, 5}, {100000, 5}, {9, 0}}) {
        std::string path = d + "/out";
        writefile(path, std::string(c.before, 'Z'));
        EXPECT_EQ(over(path, std::string(c.written, 'a')), std::string(c.written, 'a'))
            << c.before << " over " << c.written;
    }
    EXPECT_EQ(over(d + "/new", "abc"), "abc");
}

TEST(Overwrite, HandlesBeyondTheRoomAreEmptiedAtOnce) {
    std::string d = tempdir();
    std::vector<int> fds;
    for (int k = 0; k < 6; ++k) {
        std::string path = d + "/f" + std::to_string(k);
        writefile(path, "earlier");
        int fd = openover(path, O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "ab", 2), 2);
        fds.push_back(fd);
    }
    cutallover();
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(readfile(d + "/f" + std::to_string(k)), "ab") << k;
        EXPECT_TRUE(cutover(fds[k]));
        close(fds[k]);
    }
}

}   // namespace
