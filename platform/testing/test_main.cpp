#include <gtest/gtest.h>

#include "platform/testing/test_temp_folder.h"

// The main of every test program: its temporary folder is made before the first test runs and
// removed when the program ends.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestTempRoot();
    return RUN_ALL_TESTS();
}
