// The main of a test program that runs with one back end (DRV_RECORD: its
// program's kind): the record is bound before the first test, in every
// process a death test starts as well.
#include <gtest/gtest.h>

#include "tests/support/records.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    userecord(DRV_RECORD);
    return RUN_ALL_TESTS();
}
