/*
 * Makes an autoreleased texture, so a caller that keeps it must retain it.
 */
#include "engine/scene/Texture.h"

namespace engine {

Texture* Texture::create(int pixelsWide, int pixelsHigh, const std::string& name) {
    auto* t = new Texture(pixelsWide, pixelsHigh, name);
    t->autorelease();
    return t;
}

}  // namespace engine
