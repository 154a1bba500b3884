// Test entry point: quiet engine log unless DONUT_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DONUT_TEST_LOG"))
        engine::Log::setLevel(engine::LogLevel::Off);
    return RUN_ALL_TESTS();
}
