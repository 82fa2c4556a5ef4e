// The main program of the GoogleTest programs: a user hive of the program's own, then the
// tests.
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ZelTestProgramHives();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
