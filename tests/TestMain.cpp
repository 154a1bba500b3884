// Test entry point: quiet engine log unless DONUT_TEST_LOG is set; the autorelease pool drained
// after every test, as the frame driver drains it after every frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace {

// What a test autoreleased and no frame drained is released when the test ends, so that leak
// detection sees only what is really lost.
class DrainAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        engine::AutoreleasePool::current().drain();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DONUT_TEST_LOG"))
        engine::Log::setLevel(engine::LogLevel::Off);
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return RUN_ALL_TESTS();
}
