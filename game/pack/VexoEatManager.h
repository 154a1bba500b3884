#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

// The shape a bite takes out of the donut picture (a random number modulo 4).
enum BITE_SHAPE : int {
    BITE_CIRCLE = 0,
    BITE_SQUARE = 1,
    BITE_WIDE_BAR = 2,
    BITE_TALL_BAR = 3,
};

// A rectangle of picture pixels: column x, row y counted from the top stored row, w × h.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

// The bites of the eating show: the pixel copy of the boxed donuts that is being eaten and the
// sprite that shows it. A bite clears the alpha of the pixels under a random shape in the copy
// and sends only the rectangle it changed to the sprite's texture. The copy and the sprite are
// held until the show lets go of them (release) when it leaves the stage.
class VexoEatManager {
  public:
    VexoEatManager(const VexoEatManager&) = delete;
    VexoEatManager& operator=(const VexoEatManager&) = delete;

    static VexoEatManager* getInstance();
    static void resetInstance();

    // The picture being eaten (RGBA, rows top first) and the sprite showing it; either may be
    // null, and then a bite does nothing.
    void setImage(engine::Image* image) { image_ = image; }
    void setSprite(engine::Sprite* sprite) { sprite_ = sprite; }
    engine::Image* getImage() const { return image_.get(); }
    engine::Sprite* getSprite() const { return sprite_.get(); }
    // Lets go of the picture and the sprite.
    void release();

    // A bite of radius `r` (picture pixels) where the touch is, in a shape drawn from the
    // platform's random numbers. Returns the rectangle it changed (empty when the shape misses
    // the picture, or without a picture or sprite).
    PixelRect onClick(engine::Touch* touch, float r);
    // The same with a given shape at (x, y) in the sprite's own space (one unit a picture pixel,
    // y up from the picture's bottom edge).
    PixelRect bite(float x, float y, float r, int shape);

    // Clears the alpha of every pixel of `image` that the shape covers around (x, y) (picture
    // pixels, y up from the bottom edge) and lies inside the picture. Returns the changed
    // rectangle in stored rows (empty when nothing of the picture is covered). A shape outside
    // 0..3 clears nothing.
    static PixelRect erase(engine::Image& image, float x, float y, float r, int shape);

    // The radius of a bite of the show, picture pixels.
    static constexpr float kBiteRadius = 50;

  private:
    VexoEatManager() = default;
    // Shows the changed rectangle: only it is sent when the device can, else a new texture of
    // the whole picture replaces the sprite's.
    void upload(const PixelRect& changed);

    engine::RefPtr<engine::Image> image_;
    engine::RefPtr<engine::Sprite> sprite_;
};
