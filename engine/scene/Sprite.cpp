/*
 * Shows a texture, or a rectangle of it, as one quad per draw. The factories construct, initialise
 * and autorelease in that order, and ignore the result of the init step, so a missing picture
 * still yields a usable, empty sprite. Both setTexture overloads end in the pointer one, which
 * keeps the texture, its rectangle and the content size in step for draw to read.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setTexture(file);
    return texture_ != nullptr;
}

bool Sprite::initWithTexture(Texture* texture) {
    init();
    setTexture(texture);
    return texture_ != nullptr;
}

void Sprite::setTexture(const std::string& file) {
    TextureProvider* provider = Director::getInstance()->getTextureProvider();
    Texture* texture = provider && !file.empty() ? provider->getTexture(file) : nullptr;
    if (!texture && !file.empty()) {
        ENGINE_LOG_WARN("picture not found: \"%s\" (the sprite stays empty)", file.c_str());
    }
    setTexture(texture);
    // Has to follow the pointer overload, which clears the name.
    textureName_ = file;
}

// Resets the rectangle to the whole texture, so a setTextureRect call must come after it. Null
// gives a zero size.
void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    textureName_.clear();
    const Size size = texture ? texture->getContentSize() : Size();
    textureRect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color) {
    // Also keeps the divisions below from dividing by zero.
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0)
        return;
    // The quad spans the content size, not textureRect_, so a later setContentSize stretches the
    // picture.
    const Size& size = getContentSize();
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.color = color;
    quad.corners[0] = transform.apply(Vec2(0, 0));
    quad.corners[1] = transform.apply(Vec2(size.width, 0));
    quad.corners[2] = transform.apply(Vec2(size.width, size.height));
    quad.corners[3] = transform.apply(Vec2(0, size.height));
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // For a texture 100 pixels wide and a rectangle from x = 10 with width 20, u runs from 0.1 to
    // 0.3.
    float u0 = textureRect_.getMinX() / tw, u1 = textureRect_.getMaxX() / tw;
    float vTop = textureRect_.getMinY() / th, vBottom = textureRect_.getMaxY() / th;
    if (flippedX_)
        std::swap(u0, u1);
    if (flippedY_)
        std::swap(vTop, vBottom);
    // Corner 0 is the bottom-left one and v grows downwards from the picture's top row, so it
    // takes vBottom.
    quad.uv[0] = Vec2(u0, vBottom);
    quad.uv[1] = Vec2(u1, vBottom);
    quad.uv[2] = Vec2(u1, vTop);
    quad.uv[3] = Vec2(u0, vTop);
    renderer.drawQuad(quad);
}

}  // namespace engine
