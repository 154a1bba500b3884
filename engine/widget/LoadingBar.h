#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

// A progress bar: a picture of which only the left part is drawn, percent / 100 of its width.
// The content size stays the whole picture's size (so layout and hit tests see the full bar);
// only what is drawn shrinks. Anchor point (0.5, 0.5) like every sprite.
class LoadingBar : public Sprite {
  public:
    // An empty bar at 0 %; give it a picture with loadTexture.
    static LoadingBar* create();
    // A bar showing the picture `file` (found through the texture provider) at `percent`.
    static LoadingBar* create(const std::string& file, float percent = 0);

    const char* getClassName() const override { return "LoadingBar"; }

    // Replaces the picture by name (missing picture: one log line, an empty bar).
    void loadTexture(const std::string& file) { setTexture(file); }

    // Percent filled from the left, clamped to 0..100 (a NaN counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) override;

  protected:
    LoadingBar() = default;

  private:
    float percent_ = 0;
};

}  // namespace engine
