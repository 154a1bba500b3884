#pragma once

#include <string>

namespace engine {

class Texture;

// Turns a picture name into a texture; installed on the frame driver by the drawing backend
// (a texture cache over the asset search paths), or by a test.
class TextureProvider {
  public:
    virtual ~TextureProvider() = default;
    // The texture for `name`, or null when there is no such picture. The provider keeps its
    // own reference; callers retain what they keep.
    virtual class Texture* getTexture(const std::string& name) = 0;
};

}  // namespace engine
