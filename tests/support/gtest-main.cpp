#include "testsupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::restorecodepage();  // every test starts from UTF-8 unless it chooses
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
