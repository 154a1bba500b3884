#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Size.h"

namespace engine {

// A picture that sprites refer to. The engine core only knows its size and the name it was
// loaded under; drawing backends derive from it to hold their own handle.
class Texture : public Ref {
  public:
    // A texture without pixels, for logic that only needs sizes (and for tests).
    static Texture* create(int pixelsWide, int pixelsHigh, const std::string& name = "");

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    const std::string& getName() const { return name_; }

  protected:
    Texture(int pixelsWide, int pixelsHigh, std::string name)
        : width_(pixelsWide), height_(pixelsHigh), name_(std::move(name)) {}

  private:
    int width_;
    int height_;
    std::string name_;
};

}  // namespace engine
