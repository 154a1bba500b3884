#pragma once

#include <cstdlib>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "tests/game/support/FrontTest.h"
#include "tests/game/support/HeadlessPlatform.h"

// The game on a real headless window of kWidth × kHeight pixels (SDL's renderer and text), so
// that a test can look at what the player would see.
template <int Width, int Height>
class HeadlessScreenTestOf : public FrontTest {
  protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override {
        FrontTest::SetUp();
        platform = startHeadlessPlatform(kWidth, kHeight);
        ASSERT_TRUE(platform) << "no headless SDL renderer";
        startGame();
    }
    void TearDown() override {
        FrontTest::TearDown();
        platform.reset();
    }

    // Pixels of the window box x0..x1 × y0..y1 (window pixels, rows from the top) that differ
    // clearly from the colour at (gx, gy): what stands out on that ground.
    int standingOut(int x0, int y0, int x1, int y1, int gx, int gy) {
        engine::RefPtr<engine::Image> shot(engine::Image::create());
        EXPECT_TRUE(platform->capture(shot.get()));
        const uint8_t* p = shot->getData();
        auto at = [&](int x, int y) { return p + (size_t(y) * size_t(kWidth) + size_t(x)) * 4; };
        const uint8_t* ground = at(gx, gy);
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                const uint8_t* c = at(x, y);
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d += std::abs(int(c[k]) - int(ground[k]));
                n += d > 120 ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<engine::SdlPlatform> platform;
};

using HeadlessScreenTest = HeadlessScreenTestOf<540, 960>;
