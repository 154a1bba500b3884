// The platform's handling of the window's events (on the headless window: SDL delivers pushed
// events the same way).
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/HeadlessRender.h"

namespace {

class SdlPlatformEvents : public rendertest::HeadlessRenderTest {
  protected:
    void TearDown() override {
        platform->setBackgroundCallback(nullptr);
        HeadlessRenderTest::TearDown();
    }
    // Pushes one window event and handles it.
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        platform->pumpEvents();
    }
};

TEST_F(SdlPlatformEvents, MinimisingAndRestoringChangeTheBackgroundOnceEach) {
    std::vector<bool> calls;
    platform->setBackgroundCallback([&](bool background) { calls.push_back(background); });
    windowEvent(SDL_WINDOWEVENT_RESTORED);  // e.g. after a maximise: not from the background
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(director->isAnimating());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(director->isAnimating());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(director->isAnimating());
}

}  // namespace
