#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"

namespace rendertest {

// A fresh frame driver on a small headless SDL window (one per test program, made on first use)
// with the texture cache installed.
class HeadlessRenderTest : public ::testing::Test {
  public:
    static constexpr int kSize = 64;

  protected:
    void SetUp() override;
    void TearDown() override;

    // A texture of one colour, w × h pixels.
    static engine::Texture* solidTexture(int w, int h, const engine::Color4B& color);
    // Draws the running scene into the window and reads it back.
    engine::RefPtr<engine::Image> captureWindow();
    // Frames of 1/60 s for `seconds`.
    void advance(double seconds) { director->advance(seconds); }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::SdlPlatform* platform = nullptr;
};

// Compares with the picture tests/engine/render/fixtures/NAME.png: at most 0.5 % of the pixels
// may differ by more than 24 in a channel. With DONUT_UPDATE_GOLDEN=1 the fixture is written
// instead. On a mismatch the picture drawn is written beside the build for a look.
void expectMatchesGolden(const engine::Image& image, const std::string& name);

// The RGBA bytes of pixel (x, y), y counted from the top row.
engine::Color4B pixelAt(const engine::Image& image, int x, int y);

}  // namespace rendertest
